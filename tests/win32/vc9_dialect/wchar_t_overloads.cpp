// Must not compile with wchar_t as unsigned short (/Zc:wchar_t-), where the two overloads are
// one function defined twice; compiles with wchar_t native.
int Units(wchar_t) { return 1; }
int Units(unsigned short) { return 2; }
