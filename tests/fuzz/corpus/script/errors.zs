InstallDriver(ZDB8);
class Main { var x,,y;
fun Main { x=2*/3; if (x y=1; else { ; } }
fun (a=4 b) { return; }
}
