<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Zelvarine examples">
	<grp dim="1,-1,10,20" clr="30,30,40" bclr="236,238,242">
		<menuBar dim="-1,1,10,25"/>
		<toolBar dim="-1,1,48,48"/>
		<page/>
		<statusBar dim="-1,1,10,17">
			<sttMnsj/>
			<sttNote id="time"/>
		</statusBar>
	</grp>
	<menu>
		<menu name="File" hk="F">
			<menu name="Source" hk="S" macro="19" scut="Ctrl+U"/>
			<menu name="Exit" hk="x" macro="1" scut="Ctrl+Q"/>
		</menu>
		<menu name="Edit" hk="E">
			<menu name="Design mode on" hk="D" macro="16" scut="Ctrl+E"/>
			<menu name="Design mode off" hk="o" macro="18" scut="Ctrl+Shift+E"/>
			<menu/>
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
			<menu name="Copy" hk="C" macro="7"/>
			<menu name="Paste" hk="P" macro="8"/>
		</menu>
		<menu name="Macro" hk="M">
			<menu name="Record" hk="R" macro="43" scut="Ctrl+Shift+R"/>
			<menu name="Stop" hk="S" macro="44" scut="Ctrl+Shift+S"/>
			<menu name="Play" hk="P" macro="45" scut="Ctrl+Shift+P"/>
		</menu>
	</menu>
	<tools>
		<tool name="left" macro="32" tooltip="Back (Alt+Left)"/>
		<tool name="right" macro="33" tooltip="Forward (Alt+Right)"/>
		<tool name="home" macro="2" tooltip="Start page"/>
		<tool name="line"/>
		<tool name="top" macro="16" tooltip="Design mode on"/>
		<tool name="bottom" macro="18" tooltip="Design mode off"/>
		<tool name="line"/>
		<tool name="address" dim="12" tooltip="Page name; Enter opens it, Shift+Down lists those opened"/>
	</tools>
</pag>
