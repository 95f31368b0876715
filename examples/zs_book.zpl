<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Zelvarine book">
	<grp dim="1,-1,10,20" clr="30,30,40" bclr="236,238,242">
		<Book rpage="_zs_ini.zpl" dim="-1,-1,10,10">
			<tree fnt="Arial,14" close="N">
				<branch txt="Find" pag="_z_search" roles="clerk" user="USER"/>
				<branch txt="Examples" hk="E" roles="clerk" user="USER">
					<branch txt="Start page" pag="_zs_ini.zpl"/>
					<branch txt="Second page" pag="_zs_second.zpl"/>
				</branch>
				<branch txt="Administration" roles="admin">
					<branch txt="Users" pag="admin/users"/>
				</branch>
			</tree>
			<vLine bclr="160,160,170"/>
			<page/>
		</Book>
		<statusBar dim="-1,1,10,17">
			<sttMnsj/>
			<sttNote id="time"/>
		</statusBar>
	</grp>
</pag>
