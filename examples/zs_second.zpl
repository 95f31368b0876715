<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Second page" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="250,246,230" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="90,60,10">The second page</txt><br/>
		<sp/><txt>Alt+Left goes back to the first page, Alt+Right forward again.</txt><br/>
		<br/>
		<sp/><grp dim="20,5,10,20" brdr="2,1" clrBrdr="150,110,0" bclr="240,190,40"><br/><sp/><txt>Yellow</txt></grp>
		<sp/><grp dim="20,5,10,20" brdr="2,1" clrBrdr="0,110,110" bclr="40,190,190"><br/><sp/><txt>Teal</txt></grp>
		<br/>
	</grp>
</pag>
