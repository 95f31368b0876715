class Main { var x,y,z;
fun Main { x=0; for (var i=0;i<4;i++) x+=i+1; y=0; while (y<3) y++; do { z++; if (z>2) break; } while(1);
switch (x) { case 10: y=1; case 2: y=y+1; break; default: y=0; } }
}
