<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Example dialog" dim="0,0,10,20" OnExit="Ask()">
	<grp dim="40,8,10,20" unfont="0" bclr="250,250,236" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,18b" clr="80,60,10">A dialog</txt><br/>
		<sp/><txt>Escape and its close box ask before it closes.</txt><br/>
		<sp/><grp id="box" dim="20,2,10,20" bclr="200,150,20"/>
	</grp>
	<statusBar>
		<sttMnsj/>
	</statusBar>
	<script><![CDATA[
class Main {
	var frn, opener;
	fun Main { frn=new FRNT; opener=new FRNTP; frn.messageBar("The dialog's own status bar"); }
	fun Ask() {
		var r=frn.message("Close the dialog?", "Confirm", "&Yes", "&No");
		if (r==1) opener.closeDialog();
	}
}
]]></script>
</pag>
