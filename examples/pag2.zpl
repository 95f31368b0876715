<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Typed page" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="236,240,250" hSpace="4">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="30,50,110">A page opened by name</txt><br/>
		<sp/><txt>Typed as "_pag2" into the address tool; its history lists it. Alt+Left goes back.</txt><br/>
		<br/>
		<sp/><grp dim="30,6,10,20" brdr="2,1" clrBrdr="30,50,110" bclr="70,100,200"/>
		<br/>
	</grp>
</pag>
