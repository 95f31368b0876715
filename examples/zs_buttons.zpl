<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Buttons" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="236,240,246" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="30,50,90">Buttons, pictures and colours</txt><br/>
		<sp/><txt>The button paints the box green; a click in the picker colours the box beside it.</txt><br/>
		<br/>
		<sp/><but id="paint" text="Paint it green" hk="P" dim="-2" OnEnter="Green()"/>
		<sp/><grp id="box" dim="16,2,10,20" brdr="2,1" clrBrdr="120,20,20" bclr="200,40,40"/>
		<sp/><img id="pic" img="_zs_sample.png" dim="24,24"/>
		<br/>
		<br/>
		<sp/><clr id="picker" OnMouseL="Picked()"/>
		<sp/><grp id="shown" dim="16,9,10,20" brdr="2,1" clrBrdr="60,60,60" bclr="255,255,255"/>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Green() { frn.setAtt("box", "bclr", "40,170,60"); }
	fun Picked() { frn.setAtt("shown", "bclr", frn.get("picker")); }
}
]]></script>
</pag>
