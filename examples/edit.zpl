<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Page editor" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="255,255,255">
		<grp id="order" dim="60,3,10,20" unfont="0" bclr="250,250,240" brdr="1,0" tit="Order">
			<txt fnt="Arial,16b">Order</txt><sp n="2"/><txt>number</txt><sp/><txt fnt="Courier New,16">10-2207</txt><br/>
			<txt>Customer</txt><tab/><txt clr="0,0,160">Harbour Supplies</txt><br/>
			<txt fnt="Arial,16i">Type here, then Ctrl+Z and Ctrl+Y.</txt>
		</grp>
		<br/>
		<grp id="notes" dim="60,2,10,20" bclr="240,248,255" brdr="1,0">
			<txt>A nested group to copy and paste:</txt><br/>
			<grp dim="40,1,10,20" brdr="1,0" clrBrdr="0,0,128">
				<txt>inner text</txt><sp n="3"/><txt>and more</txt>
			</grp>
		</grp>
	</grp>
	<menu>
		<menu name="Edit" hk="E">
			<menu name="Design mode" hk="D" macro="16"/>
			<menu name="Leave design mode" hk="L" macro="18"/>
			<menu/>
			<menu name="Undo" hk="U" macro="5" scut="Ctrl+Z"/>
			<menu name="Redo" hk="R" macro="6" scut="Ctrl+Y"/>
			<menu name="Copy" hk="C" macro="7" scut="Ctrl+C"/>
			<menu name="Paste" hk="P" macro="8" scut="Ctrl+V"/>
			<menu name="Cut" hk="t" macro="9" scut="Ctrl+X"/>
			<menu name="Delete" hk="e" macro="10"/>
			<menu name="Justify" hk="J" macro="11"/>
		</menu>
	</menu>
	<statusBar>
		<sttMnsj/>
	</statusBar>
</pag>
