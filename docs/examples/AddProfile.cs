// AddProfile.cs: adds the profile named on the command line, with a static IPv4 setting,
// then lists the profiles and shows the connection. Compiled together with the binding,
// bindings/dotnet/ZN_WLanAPI.cs.
using System;
using ZN_WLanAPI;

static class AddProfile
{
    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: AddProfile.exe PROFILE");
            return 2;
        }
        string name = args[0];
        AddConfigInfo info = AddConfigInfo.Static("ZN-Office", SecurityType.PSK, "correct horse battery",
                                                  "10.0.0.50", "255.255.255.0", "10.0.0.1", null, null, null, null);
        WLanApi.Init();
        Console.WriteLine("AddConfig {0}: {1}", name, (int)WLanApi.AddConfig(name, info));
        Console.WriteLine("ActiveConfig {0}: {1}", name, (int)WLanApi.ActiveConfig(name));

        string[] names;
        if (WLanApi.GetAllConfigName(out names) == WlanResult.RADIO_SUCCESS)
            Console.WriteLine("{0} profile(s): {1}", names.Length, string.Join(" ", names));

        AccessPointReport ap;
        if (WLanApi.GetCurrentAPInfo(out ap) == WlanResult.RADIO_SUCCESS)
            Console.WriteLine("status {0}, active profile {1}, address {2}", ap.StatusText, ap.ProfileName,
                              AccessPointReport.Ipv4Text(ap.ClientIp));
        WLanApi.Close();
        return 0;
    }
}
