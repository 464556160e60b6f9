// ListProfiles.cs: the profiles of the handheld and its wireless power setting, through the
// ZN_WLanAPI.Interop assembly (docs/host-library.md: mcs -pkg:ZN_WLanAPI.Interop ListProfiles.cs).
using System;
using ZN_WLanAPI;

static class ListProfiles
{
    static int Main()
    {
        if (!WLanApi.Init())
        {
            Console.Error.WriteLine("ZNAPIWLAN_Init failed: the fitted radio module is not served");
            return 1;
        }
        string[] names;
        WlanResult result = WLanApi.GetAllConfigName(out names);
        if (result != WlanResult.RADIO_SUCCESS)
        {
            Console.Error.WriteLine("ZNAPIWLAN_GetAllConfigName: {0}", result);
            return 1;
        }
        foreach (string name in names) Console.WriteLine("profile {0}", name);
        uint power;
        if (WLanApi.GetPower(out power)) Console.WriteLine("power {0}", power);
        WLanApi.Close();
        return 0;
    }
}
