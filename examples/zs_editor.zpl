<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Design">
	<grp dim="-1,1,10,20"/>
	<menu>
		<menu name="Edit" hk="E">
			<menu name="Leave design mode" hk="L" macro="18"/>
			<menu/>
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
			<menu name="Redo" hk="R" macro="6" scut="Ctrl+Y"/>
			<menu name="Cut" hk="t" macro="9" scut="Ctrl+X"/>
			<menu name="Copy" hk="C" macro="7" scut="Ctrl+C"/>
			<menu name="Paste" hk="P" macro="8" scut="Ctrl+V"/>
			<menu name="Delete" hk="e" macro="10"/>
			<menu name="Justify" hk="J" macro="11"/>
		</menu>
	</menu>
</pag>
