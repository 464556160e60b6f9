/* threads_inside_at_the_end.c: a program whose threads are inside the library as it ends.
 * It starts POLLERS threads that call ZNAPIWLAN_GetPower and ZNAPIWLAN_GetCurrentAPInfo
 * without pause, adds the profiles
 * Confirmed0 to Confirmed9, printing "N RESULT" for each as its export returns, and then
 * returns from main with the pollers still calling ("return") or waits to be killed ("wait").
 * The device is the one ZN_WLAN_DEVICE names. */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "ZN_WLanAPI.h"

static void* Poll(void* unused) {
    (void)unused;
    for (;;) {
        uint32_t power = 0;
        CurrentApInfo ap;
        ZNAPIWLAN_GetPower(&power);
        ZNAPIWLAN_GetCurrentAPInfo(&ap);
    }
    return NULL;
}

static void Widen(ZNWCHAR* field, size_t units, const char* text) {
    size_t i = 0;
    for (; text[i] != '\0' && i + 1 < units; ++i) field[i] = (ZNWCHAR)text[i];
    field[i] = 0;
}

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[2], "return") != 0 && strcmp(argv[2], "wait") != 0)) {
        fprintf(stderr, "usage: %s POLLERS return|wait\n", argv[0]);
        return 2;
    }
    ZNAPIWLAN_Init();
    for (int i = 0; i < atoi(argv[1]); ++i) {
        pthread_t poller;
        if (pthread_create(&poller, NULL, Poll, NULL) != 0) return 2;
        pthread_detach(poller);
    }
    AddConfigInfo info;
    memset(&info, 0, sizeof info);
    Widen(info.SSID, 34, "ZN-Office");
    info.securityType = ZNWLAN_SECURITY_OPEN;
    info.useDHCP = 1;
    for (int n = 0; n < 10; ++n) {
        char text[16];
        ZNWCHAR name[33];
        snprintf(text, sizeof text, "Confirmed%d", n);
        Widen(name, 33, text);
        printf("%d %d\n", n, (int)ZNAPIWLAN_AddConfig(name, &info));
        fflush(stdout);
    }
    if (strcmp(argv[2], "wait") == 0)
        for (;;) pause();
    return 0;
}
