<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Text entry" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="255,255,255" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="37,43,54">Text entry</txt><br/>
		<sp/><txt>A first click focuses a field, a second one edits it; Tab or Enter commits.</txt><br/>
		<sp/><txt>The drop button or Shift+Down lists a box's items; typed letters and Ctrl+Up/Down choose one.</txt><br/>
		<br/>
		<sp/><txt>Name</txt><tab/><inp id="name" dim="20,1" brdr="1,0" type="capital"/><br/>
		<sp/><txt>Amount</txt><tab/><inp id="amount" dim="14,1" type="number" nd="2" brdr="1,0" bclr="255,250,205" OnChange="Amount()"/>
		<sp/><txt>Locked</txt><tab/><inp id="locked" dim="14,1" brdr="1,0" bclr="220,230,250" available="N">read only</inp><br/>
		<sp/><txt>Note</txt><tab/><edt id="note" dim="14,1" brdr="1,0"><rec txt="Urgent"/><rec txt="Later"/><rec txt="Done"/></edt>
		<sp/><txt>Size</txt><tab/><cmb id="size" dim="14,1" brdr="1,0" bclr="230,240,255" OnChange="Size()"><rec txt="Small"/><rec txt="Medium"/><rec txt="Large"/></cmb><br/>
		<br/>
		<sp/><grp id="box" dim="30,4,10,20" brdr="2,1" clrBrdr="120,20,20" bclr="200,40,40" clr="255,255,255">
			<br/><sp/><txt>Turns green when the amount changes.</txt>
		</grp>
		<sp/><grp id="box2" dim="30,4,10,20" brdr="2,1" clrBrdr="20,20,120" bclr="40,40,200" clr="255,255,255">
			<br/><sp/><txt>Turns green when the size changes.</txt>
		</grp>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Amount() { frn.setAtt("box", "bclr", "40,170,60"); }
	fun Size() { frn.setAtt("box2", "bclr", "40,170,60"); }
}
]]></script>
</pag>
