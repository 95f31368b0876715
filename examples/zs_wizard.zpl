<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Page wizards" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="244,240,230" hSpace="4" OnF5="Doc()" OnF6="Inactive()" OnF7="Table()" OnF8="Classic()" OnF9="View()">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="70,50,20">Page wizards</txt><br/>
		<sp/><txt>F5 has the document wizard write a sales invoice page from a definition, stores it</txt><br/>
		<sp/><txt>as "_gen.zpl" and opens it. F6 opens "_z_wzrd_FAC": without a server no document</txt><br/>
		<sp/><txt>type is known, so the wizard writes its "Inactive document" page.</txt><br/>
		<sp/><txt>F7 has the table wizard write the maintenance page of the table t_x, stores it as</txt><br/>
		<sp/><txt>"_zd_t_x.zpl" and opens it; without a server its first request fails and its box says so.</txt><br/>
		<sp/><txt>F8 has the document wizard write a classic journal entry page (grey group, journal grid,</txt><br/>
		<sp/><txt>totals panel), stores it as "_genc.zpl" and opens it.</txt><br/>
		<sp/><txt>F9 has the catalogue wizard write the catalogue page of the table t_x (a key, a name</txt><br/>
		<sp/><txt>and a kind in a group), stores it as "_zv_t_x.zpl" and opens it; without a server its</txt><br/>
		<sp/><txt>first request fails and its box says so.</txt><br/>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Doc() {
		var def, text;
		setXml(def, "doc", "FAC");
		setXml(def, "gender", "S");
		setXml(def, "group", "Sales & Returns");
		setXml(def, "type", "Invoice");
		setXml(def, "typeCode", "FAC");
		setXml(def, "grand", "SAL");
		setXml(def, "z_pg", "1000011");
		setXml(def, "z_pgcode", "10111");
		setXml(def, "z_pginv", "11111");
		text = frn.wizard("document", def);
		frn.savePag("_gen.zpl", text);
		frn.open("_gen.zpl");
	}
	fun Classic() {
		var def, text;
		setXml(def, "doc", "POL");
		setXml(def, "gender", "N");
		setXml(def, "group", "Journal & Entries");
		setXml(def, "type", "Entry");
		setXml(def, "typeCode", "POL");
		setXml(def, "grand", "ACC");
		setXml(def, "z_pg", "01000010000001");
		setXml(def, "z_pgcode", "1");
		setXml(def, "z_pgacc", "100001");
		text = frn.wizard("document", def);
		frn.savePag("_genc.zpl", text);
		frn.open("_genc.zpl");
	}
	fun Inactive() { frn.open("_z_wzrd_FAC"); }
	fun Table() {
		var def, text;
		setXml(def, "tbl", "t_x");
		setXml(def, "dscr", "Test table & its rows");
		setXml(def, "cols", "c1", "col", "code");
		setXml(def, "cols", "c1", "pk", "1");
		setXml(def, "cols", "c1", "nc", "8");
		setXml(def, "cols", "c1", "dscr", "Code");
		setXml(def, "cols", "c2", "col", "name");
		setXml(def, "cols", "c2", "nc", "30");
		setXml(def, "cols", "c2", "dscr", "Name <full>");
		setXml(def, "data", "r", "code", "A1");
		setXml(def, "data", "r", "name", "it's");
		text = frn.wizard("table", def);
		frn.savePag("_zd_t_x.zpl", text);
		frn.open("_zd_t_x.zpl");
	}
	fun View() {
		var def, text;
		setXml(def, "tbl", "t_x");
		setXml(def, "dscr", "Catalogue of t_x & its kinds");
		setXml(def, "cols", "c0", "id", "g1");
		setXml(def, "cols", "c0", "obj", "grp");
		setXml(def, "cols", "c0", "name", "Record");
		setXml(def, "cols", "c1", "id", "code");
		setXml(def, "cols", "c1", "obj", "inp");
		setXml(def, "cols", "c1", "pk", "1");
		setXml(def, "cols", "c1", "nc", "8");
		setXml(def, "cols", "c1", "name", "Code");
		setXml(def, "cols", "c2", "id", "name");
		setXml(def, "cols", "c2", "obj", "inp");
		setXml(def, "cols", "c2", "nc", "30");
		setXml(def, "cols", "c2", "name", "Name <full>");
		setXml(def, "cols", "c3", "id", "kind");
		setXml(def, "cols", "c3", "obj", "inp");
		setXml(def, "cols", "c3", "nc", "4");
		setXml(def, "cols", "c3", "name", "Kind");
		setXml(def, "cols", "c3", "defView", "A");
		text = frn.wizard("view", def);
		frn.savePag("_zv_t_x.zpl", text);
		frn.open("_zv_t_x.zpl");
	}
}
]]></script>
</pag>
