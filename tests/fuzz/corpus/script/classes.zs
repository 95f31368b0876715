class Main { var x,y,z,s;
fun Main { x=new Ejemplo(3); y=x.val(); z=x.val(); s="a" & y & "\#065" & (y*2) & !z; }
class Fecha { var d; fun Fecha(d2) { d=d2+1;} fun getDia { return d;} }
class Ejemplo { var fec; fun Ejemplo(d) { fec=new Fecha(d);} fun val() { return fec.getDia+100;} }
}
