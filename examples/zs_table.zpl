<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Table" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="255,255,255" hSpace="4" OnF1="Check()" OnF2="Import()" OnF3="Fill()">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="37,43,54">The table control</txt><br/>
		<sp/><txt>F1 paints the box green when the table has the size the control gives it; F2 loads zs_imp.csv into the second table.</txt><br/>
		<sp/><txt>F3 fills the read-only third table, which finds a row as you type its first letters.</txt><br/>
		<br/>
		<sp/><grp id="box" dim="30,3,10,20" brdr="2,1" clrBrdr="120,20,20" bclr="200,40,40" clr="255,255,255">
			<br/><sp/><txt fnt="Arial,16b">Its default size</txt>
		</grp>
		<br/><br/>
		<sp/><tbl alternClr="255,230,200" clrCur="190,240,190" OnF2="Import()"><col name="Code"/><col name="Name"/><rec id="r1" name="First"/><rec id="r2" name="Second"/><rec id="r3" name="Third"/></tbl>
		<br/><br/>
		<sp/><tbl id="imp" dim="20,6" alternClr="200,230,255" OnF2="Import()"><col id="item" name="Item"/></tbl>
		<sp/><sp/><tbl id="ro" dim="20,6" clrCur="255,240,150"><col id="name" name="Name" modify="N"/></tbl>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn, rows;
	fun Main { frn=new FRNT; }
	fun Check() {
		if (frn.getAtt("table", "dim") == "40,7") frn.setAtt("box", "bclr", "40,170,60");
	}
	fun Import() { frn.loadTable("imp", "_zs_imp.csv"); }
	fun Fill() {
		setXmlStr(rows, "<r name='Alpha'/><r name='Beta'/><r name='bed'/>");
		frn.set("ro", rows);
	}
}
]]></script>
</pag>
