/* Visual C++ 2008 with /Zc:wchar_t- has no wchar_t keyword; its C run-time headers make wchar_t
 * a typedef of unsigned short, as here, which the dialect check includes before each source. */
#ifndef _NATIVE_WCHAR_T_DEFINED
#ifndef _WCHAR_T_DEFINED
typedef unsigned short wchar_t;
#define _WCHAR_T_DEFINED
#endif
#endif
