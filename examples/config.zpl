<?xml version="1.0" encoding="UTF-16"?>
<config xmlns="http://www.zelvarine.com/2003/ZSchema">
	<start frame="_zs_book" page="_zs_ini.zpl"/>
	<win dim="40,40,900,600"/>
	<server pages="127.0.0.1" local="../../examples"/>
	<user name="USER" password="" role="" language="ENGLISH"/>
</config>
