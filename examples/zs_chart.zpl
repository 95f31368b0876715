<?xml version="1.0" encoding="UTF-16"?>
<pag xmlns="http://www.zelvarine.com/2003/ZSchema" tit="Charts" dim="-1,-1,10,20">
	<grp dim="-1,28,10,20" unfont="0" bclr="236,240,246" hSpace="4" OnF1="Fill()">
		<br/>
		<sp/><txt fnt="Arial,22b" clr="30,50,90">Charts</txt><br/>
		<sp/><txt>F1 hands both charts their values: a pie and a bar chart of two series.</txt><br/>
		<br/>
		<sp/><grf id="pie" dim="38,185" bclr="255,255,255"/>
		<sp/><grf id="bars" dim="38,185" bclr="255,255,255" clrSet="2" gBrdr="1" gClrBrdr="90,40,40"/>
		<br/>
	</grp>
	<script><![CDATA[
class Main {
	var frn, pie, bars;
	fun Main { frn=new FRNT; }
	fun Fill() {
		setXmlStr(pie, "<categories><c name='North'/><c name='South'/><c name='West'/></categories><series><s name='Orders'><n>1</n><n>1</n><n>2</n></s></series>");
		setXmlAtt(pie, "type", "pie");
		setXmlAtt(pie, "tit", "Orders by region");
		frn.set("pie", pie);
		setXmlStr(bars, "<categories><c name='Q1'/><c name='Q2'/><c name='Q3'/><c name='Q4'/></categories><series><s name='2023'><n>12</n><n>18</n><n>9</n><n>15</n></s><s name='2024'><n>14</n><n>21</n><n>-4</n><n>17</n></s></series>");
		setXmlAtt(bars, "type", "bar");
		setXmlAtt(bars, "tit", "Sales by quarter");
		setXmlAtt(bars, "y_label", "kEUR");
		frn.set("bars", bars);
	}
}
]]></script>
</pag>
