<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Lists and text areas" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="255,255,255" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="37,43,54">Lists and text areas</txt><br/>
		<sp/><txt>A first click focuses the text area, a second one edits it; Tab ends the edit.</txt><br/>
		<sp/><txt>In the list, a click or the arrows choose a colour; typed letters find one.</txt><br/>
		<br/>
		<sp/><txt>Remarks</txt><tab/><atxt id="remarks" dim="30,4" brdr="1,0" OnChange="Remarks()">Delivered on Monday.</atxt>
		<sp/><txt>Colour</txt><tab/><list id="colour" dim="14,4" brdr="1,0" active="Y" OnChange="Colour()"><rec txt="Red"/><rec txt="Green"/><rec txt="Blue"/></list><br/>
		<br/>
		<sp/><grp id="box" dim="30,4,10,20" brdr="2,1" clrBrdr="120,20,20" bclr="200,40,40" clr="255,255,255">
			<br/><sp/><txt>Turns green when the remarks change.</txt>
		</grp>
		<sp/><grp id="box2" dim="30,4,10,20" brdr="2,1" clrBrdr="20,20,120" bclr="40,40,200" clr="255,255,255">
			<br/><sp/><txt>Shows the colour chosen in the list.</txt>
		</grp>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Remarks() { frn.setAtt("box", "bclr", "40,170,60"); }
	fun Colour() { frn.setAtt("box2", "bclr", "200,200,40"); }
}
]]></script>
</pag>
