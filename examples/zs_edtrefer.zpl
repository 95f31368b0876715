<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="References">
	<grp dim="1,-1,10,20"/>
	<menu>
		<menu name="File" hk="F">
			<menu name="Close" hk="C" macro="51"/>
		</menu>
		<menu name="Edit" hk="E">
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
			<menu name="Redo" hk="R" macro="6" scut="Ctrl+Y"/>
			<menu name="Copy" hk="C" macro="7"/>
		</menu>
	</menu>
	<tools>
		<tool name="close" img="close" macro="51" tooltip="Close"/>
	</tools>
	<statusBar>
		<sttMnsj/>
	</statusBar>
</pag>
