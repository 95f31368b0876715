<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Report">
	<grp dim="1,-1,10,20"/>
	<menu>
		<menu name="Report" hk="R">
			<menu name="Print" hk="P" macro="37" scut="Ctrl+P"/>
		</menu>
		<menu name="Page" hk="P">
			<menu name="First" hk="F" macro="31"/>
			<menu name="Previous" hk="P" macro="32"/>
			<menu name="Next" hk="N" macro="33"/>
			<menu name="Last" hk="L" macro="34"/>
		</menu>
	</menu>
	<tools>
		<tool name="print" macro="37" tooltip="Print"/>
		<tool name="line"/>
		<tool name="first" img="_endleft" macro="31" tooltip="First page"/>
		<tool name="previous" img="_left" macro="32" tooltip="Previous page"/>
		<tool name="next" img="_right" macro="33" tooltip="Next page"/>
		<tool name="last" img="_endright" macro="34" tooltip="Last page"/>
	</tools>
	<statusBar>
		<sttMnsj/>
		<sttNote id="coord"/>
	</statusBar>
</pag>
