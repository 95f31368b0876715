<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Source">
	<grp dim="1,-1,10,20"/>
	<menu>
		<menu name="File" hk="F">
			<menu name="New" hk="N" macro="3"/>
			<menu name="Save" hk="S" macro="4" scut="Ctrl+S"/>
			<menu/>
			<menu name="Close" hk="C" macro="21"/>
		</menu>
		<menu name="Edit" hk="E">
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
			<menu name="Redo" hk="R" macro="6" scut="Ctrl+Y"/>
			<menu/>
			<menu name="Cut" hk="t" macro="9"/>
			<menu name="Copy" hk="C" macro="7"/>
			<menu name="Paste" hk="P" macro="8"/>
			<menu name="Delete" hk="D" macro="10"/>
			<menu/>
			<menu name="Find" hk="F" macro="22" scut="Ctrl+F"/>
			<menu name="Find next" hk="N" macro="28"/>
		</menu>
		<menu name="Debug" hk="D">
			<menu name="Breakpoint" hk="B" macro="38"/>
			<menu name="Run" hk="R" macro="39"/>
			<menu name="Step over" hk="O" macro="40"/>
			<menu name="Step into" hk="I" macro="41"/>
		</menu>
	</menu>
	<tools>
		<tool name="new" macro="3" tooltip="New page"/>
		<tool name="save" macro="4" tooltip="Save (Ctrl+S)"/>
		<tool name="line"/>
		<tool name="left" macro="5" tooltip="Undo (Ctrl+Z)"/>
		<tool name="right" macro="6" tooltip="Redo (Ctrl+Y)"/>
		<tool name="line"/>
		<tool name="cut" macro="9" tooltip="Cut"/>
		<tool name="copy" macro="7" tooltip="Copy"/>
		<tool name="paste" macro="8" tooltip="Paste"/>
	</tools>
	<statusBar>
		<sttMnsj/>
		<sttNote id="coord"/>
	</statusBar>
	<paramInfo>
		<word id="getXml" txt="getXml(tree, path)" txt2="tree: an XML variable" txt3="path: the child's name"/>
		<word id="frn.set" txt="frn.set(id, value)" txt2="id: the element" txt3="value: its new value"/>
	</paramInfo>
</pag>
