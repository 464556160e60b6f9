// The probe of stack_probe.h in assembly: no compiler may tidy the stack pointer between the
// call and its measurement.
#include "stack_probe.h"

#if defined(__i386__)

// A __cdecl function of 32-bit Windows: its C name takes a leading underscore. The stack is
// aligned to 16 bytes at the call, as the compiler's own calls align it; ebx, esi, edi and
// ebp belong to the caller.
asm(R"(
    .text
    .globl _ZnCallPushingArguments
_ZnCallPushingArguments:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    andl $-16, %esp
    leal (,%ecx,4), %eax
    negl %eax
    andl $15, %eax
    subl %eax, %esp
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  movl %esp, %edi
    call *8(%ebp)
    movl %esp, %edx
    subl %edi, %edx
    movl 20(%ebp), %ecx
    movl %edx, (%ecx)
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

#endif
