class Main { var a,r,t;
fun Main { a=2; X(a); r=fact(6); t=f(,a) &= "x" ? -a*3%2 : (a/0); }
fun X(&z) { z+=22;}
fun fact(n) { if (n<=1) return 1; return n*fact(n-1); }
fun f(p=1,q) { return p & q; }
}
