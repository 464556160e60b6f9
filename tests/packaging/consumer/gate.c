/* A program built against a Windows ZIP alone: one export through the import library. Before
 * ZNAPIWLAN_Init the module gate is closed, on any system: the export answers 80. */
#include <stdio.h>

#include <ZN_WLanAPI.h>

int main(void) {
    int32_t count = -1;
    ConfigNameList names;
    int32_t result = ZNAPIWLAN_GetAllConfigName(&count, &names);
    printf("GetAllConfigName %d\n", (int)result);
    return result == MODULE_NOT_SUPPORTED ? 0 : 1;
}
