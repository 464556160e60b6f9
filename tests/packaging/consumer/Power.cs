// Power.cs: a C# program outside the source tree, built against an installed
// ZN_WLanAPI.Interop assembly: it says which assembly it loaded, from where, and its
// copyright, then records the wireless power setting on the device folder that ZN_WLAN_DEVICE
// names and reads it back.
using System;
using System.Reflection;
using ZN_WLanAPI;

static class Power
{
    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: Power.exe VALUE");
            return 2;
        }
        Assembly binding = typeof(WLanApi).Assembly;
        AssemblyCopyrightAttribute copyright =
            (AssemblyCopyrightAttribute)Attribute.GetCustomAttribute(binding, typeof(AssemblyCopyrightAttribute));
        Console.WriteLine("assembly {0}", binding.FullName);
        Console.WriteLine("from {0}", binding.Location);
        Console.WriteLine("copyright {0}", copyright.Copyright);
        uint value = uint.Parse(args[0]);
        uint stored;
        if (!WLanApi.SetPower(value) || !WLanApi.GetPower(out stored))
        {
            Console.Error.WriteLine("SetPower or GetPower failed");
            return 1;
        }
        Console.WriteLine("power {0}", stored);
        return stored == value ? 0 : 1;
    }
}
