<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Zelvarine examples">
	<grp dim="1,-1,10,20" clr="30,30,40" bclr="236,238,242">
		<page id="pages" dim="-1,-1,10,10"/>
		<statusBar dim="-1,1,10,17">
			<sttMnsj/>
			<sttNote id="time"/>
		</statusBar>
	</grp>
</pag>
