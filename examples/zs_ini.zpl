<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Welcome" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="255,255,255" hSpace="4" OnF1="Paint()" OnF2="Next()" OnF3="Quit()" OnExit="Leave()">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="37,43,54">Zelvarine examples</txt><br/>
		<sp/><txt>F1 paints the box green, F2 opens the second page, Alt+Left comes back.</txt><br/>
		<br/>
		<sp/><grp id="box" dim="30,6,10,20" brdr="2,1" clrBrdr="120,20,20" bclr="200,40,40" clr="255,255,255">
			<br/><sp/><txt fnt="Arial,16b">A framed group</txt><br/>
			<sp/><txt>Its colour changes through frn.setAtt.</txt>
		</grp>
		<sp/><grp dim="30,6,10,20" brdr="2,1" clrBrdr="20,40,120" bclr="40,80,200" clr="255,255,255">
			<br/><sp/><txt fnt="Arial,16i">Styled texts:</txt><br/>
			<sp/><txt fnt="Arial,16b">bold</txt><tab/><txt fnt="Arial,16s">underlined</txt><tab/><txt fnt="Times New Roman,18">serif</txt>
		</grp>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Paint() { frn.setAtt("box", "bclr", "40,170,60"); }
	fun Next() { frn.open("_zs_second.zpl"); }
	fun Quit() { frn.exit("frame"); }
	fun Leave() { frn.messageBar("Escape ran the page's OnExit"); }
}
]]></script>
</pag>
