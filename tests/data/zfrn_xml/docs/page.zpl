<?xml version='1.0' encoding='UTF-8'?>
<pag xmlns='http://www.zelvarine.com/2003/ZSchema' tit='Pedidos de compra' dim='20,20,760,560' OnEnter='Main.Abrir()'>
	<grp id='g0' dim='0,0,760,520' tit='Cabecera'>
		<txt id='t1' dim='10,10,120,20'>Cliente:</txt>
		<inp id='cli' dim='140,10,200,20' type='text' nc='40' OnChange='Main.Cliente()'/>
		<br/>
		<sp n='3'/>
		<tbl id='lineas' dim='10,40,740,400' nren='12'>
			<col name='sku' id='c0' type='text' nc='12'/>
			<col name='cant' id='c1' type='num' nd='2'/>
			<rec name='r' id='r0'/>
		</tbl>
	</grp>
	<!-- the script of the page -->
	<script language='zscript'><![CDATA[
class Main {
	fun Main() { total = 0; }
	fun Cliente() {
		if (frn.get("cli") != "" && total < 100) { frn.set("t1", "Cliente <nuevo>"); }
	}
}
]]></script>
</pag>
