<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Menus and dialogs" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="236,246,236" hSpace="4" OnF5="Dlg()" OnF6="Msg()">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="20,70,30">Menus and dialogs</txt><br/>
		<sp/><txt>This page adds its own Page menu and two tools after the frame's. F5, Page/Dialog or the</txt><br/>
		<sp/><txt>open tool opens a dialog; F6 or the new tool shows a message box; Alt+Left goes back.</txt><br/>
		<br/>
		<sp/><grp id="box" dim="30,6,10,20" brdr="2,1" clrBrdr="20,90,40" bclr="60,160,90" clr="255,255,255">
			<br/><sp/><txt fnt="Arial,16b">A page with its own menu</txt>
		</grp>
		<br/>
	</grp>
	<menu>
		<menu name="Page" hk="P">
			<menu name="Dialog" hk="D" dialog="_zs_dlg.zpl" scut="Ctrl+D"/>
			<menu/>
			<menu name="Back" hk="B" macro="32"/>
		</menu>
	</menu>
	<tools>
		<tool name="line"/>
		<tool name="open" dialog="_zs_dlg.zpl" tooltip="Open the dialog"/>
		<tool name="new" OnMouseL="Msg()" tooltip="Show a message box"/>
	</tools>
	<script><![CDATA[
class Main {
	var frn;
	fun Main { frn=new FRNT; }
	fun Dlg() { frn.dialog("_zs_dlg.zpl"); }
	fun Msg() { frn.message("A message box of the framework", "Example", "&Ok"); }
}
]]></script>
</pag>
