// The C# binding against libZN_WLanAPI.so on a device folder of its own, as an application
// on the handheld would use it.
//
// Usage: mono BindingTest.exe PATH/TO/znwlan_record_layout
// The program named is built from the C header and prints its records' layout; every record
// and field of the binding must match it. Then a short session through WLanApi, with what the
// device folder holds afterwards. Ends with "N passed, N failed"; exit status 0 only when
// nothing failed. LD_LIBRARY_PATH must name the folder of libZN_WLanAPI.so.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using ZN_WLanAPI;

internal static class BindingTest
{
    private static int passed, failed;

    private delegate WlanResult BindingCall();

    private static void Check(string what, bool condition, string detail)
    {
        if (condition) passed++; else failed++;
        Console.WriteLine((condition ? "ok   " : "FAIL ") + what + (condition ? "" : ": " + detail));
    }

    private static void Same<T>(string what, T expected, T actual)
    {
        Check(what, object.Equals(expected, actual), "expected " + expected + ", got " + actual);
    }

    private static void SameNames(string what, string[] expected, string[] actual)
    {
        Check(what, string.Join("|", expected) == string.Join("|", actual),
              "expected [" + string.Join(", ", expected) + "], got [" + string.Join(", ", actual) + "]");
    }

    private static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: BindingTest.exe PATH/TO/znwlan_record_layout PATH/TO/zn-wlan");
            return 2;
        }
        CheckLayout(HeaderLayout(args[0]));

        string temp = Path.Combine(Path.GetTempPath(), "zn-wlan-dotnet-" + Guid.NewGuid().ToString("N"));
        string folder = Path.Combine(temp, "handheld");
        try
        {
            // Only device init makes a handheld; the library refuses an empty folder.
            Directory.CreateDirectory(temp);
            MakeHandheld(args[1], folder);
            Environment.SetEnvironmentVariable("ZN_WLAN_DEVICE", folder);
            Session(folder);
        }
        finally
        {
            if (Directory.Exists(temp)) Directory.Delete(temp, true);
        }
        Console.WriteLine(passed + " passed, " + failed + " failed");
        return failed == 0 ? 0 : 1;
    }

    private static void MakeHandheld(string znWlan, string folder)
    {
        ProcessStartInfo start = new ProcessStartInfo(znWlan, "device init \"" + folder + "\"");
        start.UseShellExecute = false;
        start.RedirectStandardOutput = true;
        using (Process process = Process.Start(start))
        {
            process.StandardOutput.ReadToEnd();
            process.WaitForExit();
            Check("zn-wlan device init made the handheld", process.ExitCode == 0, "exit status " + process.ExitCode);
        }
    }

    // "record NAME SIZE" and "field NAME FIELD OFFSET SIZE", as the C compiler laid them out.
    private static List<string[]> HeaderLayout(string program)
    {
        ProcessStartInfo start = new ProcessStartInfo(program);
        start.UseShellExecute = false;
        start.RedirectStandardOutput = true;
        List<string[]> lines = new List<string[]>();
        using (Process process = Process.Start(start))
        {
            string line;
            while ((line = process.StandardOutput.ReadLine()) != null) lines.Add(line.Split(' '));
            process.WaitForExit();
            Check("the layout program ran", process.ExitCode == 0 && lines.Count > 0, "exit status " + process.ExitCode);
        }
        return lines;
    }

    private static void CheckLayout(List<string[]> layout)
    {
        Dictionary<string, Type> records = new Dictionary<string, Type>();
        records.Add("CurrentApInfo", typeof(CurrentApInfo));
        records.Add("AddConfigInfo", typeof(AddConfigInfo));
        records.Add("ConfigNameList", typeof(ConfigNameList));
        Dictionary<string, bool> seen = new Dictionary<string, bool>();
        int fields = 0;
        foreach (string[] entry in layout)
        {
            Type record;
            if (!records.TryGetValue(entry[1], out record))
            {
                Check("the binding has the header's record " + entry[1], false, "no such struct");
                continue;
            }
            if (entry[0] == "record")
            {
                Same("Marshal.SizeOf(" + entry[1] + ")", int.Parse(entry[2]), Marshal.SizeOf(record));
                continue;
            }
            string name = entry[1] + "." + entry[2];
            seen[name] = true;
            fields++;
            FieldInfo field = record.GetField(entry[2]);
            if (field == null)
            {
                Check("the binding has the field " + name, false, "no such field");
                continue;
            }
            Same("offset of " + name, int.Parse(entry[3]), Marshal.OffsetOf(record, entry[2]).ToInt32());
            Same("size of " + name, int.Parse(entry[4]), MarshalledSize(field));
        }
        foreach (KeyValuePair<string, Type> record in records)
            foreach (FieldInfo field in record.Value.GetFields(BindingFlags.Public | BindingFlags.Instance))
                Check("the header has the field " + record.Key + "." + field.Name, seen.ContainsKey(record.Key + "." + field.Name),
                      "the binding's field is not in the header");
        Console.WriteLine("layout: " + records.Count + " records, " + fields + " fields compared with the header");
    }

    private static int MarshalledSize(FieldInfo field)
    {
        object[] marshalAs = field.GetCustomAttributes(typeof(MarshalAsAttribute), false);
        if (marshalAs.Length == 0) return Marshal.SizeOf(field.FieldType);
        MarshalAsAttribute how = (MarshalAsAttribute)marshalAs[0];
        if (how.Value == UnmanagedType.ByValTStr) return how.SizeConst * 2;  // the records' text is wide
        Type element = field.FieldType.GetElementType();
        return how.SizeConst * (element == typeof(char) ? 2 : Marshal.SizeOf(element));
    }

    private static void Session(string folder)
    {
        string[] names;
        Same("GetAllConfigName before Init: the module gate is closed", WlanResult.MODULE_NOT_SUPPORTED,
             WLanApi.GetAllConfigName(out names));
        Check("Init opens the module gate", WLanApi.Init(), "Init returned false");

        uint power;
        bool powerSet = WLanApi.SetPower(5), powerRead = WLanApi.GetPower(out power);
        Check("SetPower then GetPower give the value back", powerSet && powerRead && power == 5,
              powerSet + " " + powerRead + " " + power);

        AddConfigInfo desk = AddConfigInfo.Static("ZN-Office", SecurityType.PSK, "correct horse battery", "10.0.0.50",
                                                  "255.255.255.0", "10.0.0.1", "10.0.0.1", "10.0.0.2", null, null);
        Same("AddConfig Desk with a static setting", WlanResult.RADIO_SUCCESS, WLanApi.AddConfig("Desk", desk));
        Same("AddConfig Späti, open and by DHCP", WlanResult.RADIO_SUCCESS,
             WLanApi.AddConfig("Späti", AddConfigInfo.Dhcp("ZN-Guest", SecurityType.OPEN, null)));
        Same("AddConfig of a name in use is refused", WlanResult.RADIO_BAD_NAME, WLanApi.AddConfig("Desk", desk));
        Same("AddConfig of a 33-character name is refused", WlanResult.RADIO_BAD_CONFIG,
             WLanApi.AddConfig(new string('n', 33), desk));
        bool thrown = false;
        try
        {
            WLanApi.AddConfig("Long key", AddConfigInfo.Dhcp("ZN-Office", SecurityType.PSK, new string('k', 34)));
        }
        catch (ArgumentException)
        {
            thrown = true;
        }
        Check("a key longer than securityKey holds is not cut short but refused before the call", thrown, "no exception");

        // A SecurityType is any int by a cast; the library would store an unknown one as open.
        AddConfigInfo unknownKind = AddConfigInfo.Dhcp("ZN-Guest", SecurityType.OPEN, null);
        unknownKind.securityType = 4;
        string[] labels = { "ConnectAP with (SecurityType)7", "ConnectAP with (SecurityType)(-1)",
                            "AddConfig with securityType 4" };
        BindingCall[] calls = {
            delegate { return WLanApi.ConnectAP("ZN-Guest", null, (SecurityType)7); },
            delegate { return WLanApi.ConnectAP("ZN-Guest", null, (SecurityType)(-1)); },
            delegate { return WLanApi.AddConfig("Range", unknownKind); },
        };
        for (int i = 0; i < calls.Length; i++)
        {
            string answer = "no exception";
            try
            {
                answer = "returned " + calls[i]();
            }
            catch (ArgumentOutOfRangeException)
            {
                answer = null;
            }
            Check(labels[i] + " throws ArgumentOutOfRangeException before the call", answer == null, answer);
        }
        Same("the refused calls stored nothing", WlanResult.RADIO_SUCCESS, WLanApi.GetAllConfigName(out names));
        SameNames("only Desk and Späti are stored", new string[] { "Desk", "Späti" }, names);

        ConfigNameList list = ConfigNameList.Create();
        list.reserved = 0x5A5A5A5A;
        int count;
        int listed = NativeMethods.ZNAPIWLAN_GetAllConfigName(out count, ref list);
        Check("ZNAPIWLAN_GetAllConfigName fills the slots and leaves the first word",
              listed == 0 && count == 2 && list.Name(0) == "Desk" && list.Name(1) == "Späti" && list.reserved == 0x5A5A5A5A,
              listed + " " + count + " " + list.Name(0) + " " + list.Name(1) + " 0x" + list.reserved.ToString("x"));
        Same("GetAllConfigName", WlanResult.RADIO_SUCCESS, WLanApi.GetAllConfigName(out names));
        SameNames("GetAllConfigName lists both profiles", new string[] { "Desk", "Späti" }, names);

        // The first switch from the ThirdPartyConfig settings to a numbered profile needs the
        // radio power-cycled, and the adapter is not rebound; the profile is active all the
        // same. Activated again, it is rebound and takes its static address.
        Same("ActiveConfig Desk", WlanResult.RADIO_POWER_CYCLE_NEEDED, WLanApi.ActiveConfig("Desk"));
        Same("RadioReconnect", WlanResult.RADIO_SUCCESS, WLanApi.RadioReconnect());
        Same("ActiveConfig Desk again", WlanResult.RADIO_SUCCESS, WLanApi.ActiveConfig("Desk"));
        int index;
        string current;
        WlanResult currentResult = WLanApi.GetCurrentConfig(out index, out current);
        Check("GetCurrentConfig names Desk as profile 1",
              currentResult == WlanResult.RADIO_SUCCESS && index == 1 && current == "Desk",
              currentResult + " " + index + " " + current);

        AccessPointReport report;
        Same("GetCurrentAPInfo", WlanResult.RADIO_SUCCESS, WLanApi.GetCurrentAPInfo(out report));
        if (report != null) CheckReport(report);

        Same("ExportConfig", WlanResult.RADIO_SUCCESS, WLanApi.ExportConfig());
        foreach (string backup in new string[] { "ZN_summit.cfg", "ZN_staticIP.cfg" })
        {
            FileInfo file = new FileInfo(Path.Combine(Path.Combine(folder, "Nand"), backup));
            Check("the device folder holds Nand/" + backup, file.Exists && file.Length > 0, "missing or empty");
        }
        Same("DeleteConfig Späti", WlanResult.RADIO_SUCCESS, WLanApi.DeleteConfig("Späti"));
        WLanApi.GetAllConfigName(out names);
        SameNames("after DeleteConfig one profile is left", new string[] { "Desk" }, names);
        Same("ImportConfig", WlanResult.RADIO_SUCCESS, WLanApi.ImportConfig());
        WLanApi.GetAllConfigName(out names);
        SameNames("ImportConfig restores the exported profiles", new string[] { "Desk", "Späti" }, names);
        Same("ConnectAP to the open ZN-Guest", WlanResult.RADIO_SUCCESS, WLanApi.ConnectAP("ZN-Guest", null, SecurityType.OPEN));
        Same("ConnectAP with a WEP key of 9 digits is refused", WlanResult.RADIO_FAIL,
             WLanApi.ConnectAP("ZN-Guest", "123456789", SecurityType.WEP));
        WlanResult connected = WLanApi.GetCurrentConfig(out index, out current);
        Check("ConnectAP made ZN-Guest profile 3 and active",
              connected == WlanResult.RADIO_SUCCESS && index == 3 && current == "ZN-Guest", connected + " " + index + " " + current);
        Same("RadioDisable", WlanResult.RADIO_SUCCESS, WLanApi.RadioDisable());
        Same("RadioEnable", WlanResult.RADIO_SUCCESS, WLanApi.RadioEnable());
        Same("Meaning of RADIO_DELETE_REFUSED", "the active profile may not be deleted",
             WLanApi.Meaning(WlanResult.RADIO_DELETE_REFUSED));
        Same("Meaning of an undocumented result", "the library returned a result it does not document",
             WLanApi.Meaning((WlanResult)9));
        Check("Close", WLanApi.Close(), "Close returned false");

        CheckRegistry(File.ReadAllText(Path.Combine(folder, "registry.reg")));
    }

    private static void CheckReport(AccessPointReport report)
    {
        // The fresh handheld's access point "ZN-Office" and the figures its radio driver reports.
        Same("statusText", "AUTHENTICATED", report.StatusText);
        Same("profileName", "Desk", report.ProfileName);
        Same("clientMac", "00:17:23:5a:01:02", AccessPointReport.MacText(report.ClientMac));
        Same("clientIp, the static address", "10.0.0.50", AccessPointReport.Ipv4Text(report.ClientIp));
        Same("apMac", "00:17:9a:10:20:30", AccessPointReport.MacText(report.ApMac));
        Same("apIp", "10.0.0.1", AccessPointReport.Ipv4Text(report.ApIp));
        string[] values = new string[7];
        for (int i = 0; i < 7; i++) values[i] = report.DriverValues[i].ToString(System.Globalization.CultureInfo.InvariantCulture);
        Same("the seven driver values, the double at offset 8 among them", "6 54 -52 78 1 0 2", string.Join(" ", values));
    }

    private static void CheckRegistry(string reg)
    {
        // The radio code keeps names in the code page; its registry layer widens each byte by
        // sign extension, so the ä (0xE4 in Windows-1252) is stored as U+FFE4.
        string[] expected = {
            "\"WLANPower\"=dword:00000005",
            "\"ConfigName\"=\"Desk\"",
            "\"ConfigName\"=\"Sp\uffe4ti\"",
            "\"ActiveConfig\"=dword:00000003",
            "\"ConfigName\"=\"ZN-Guest\"",
            "\"IPv4addr\"=\"10.0.0.50\"",
            "\"IpAddress\"=\"10.0.0.50\"",
        };
        List<string> missing = new List<string>();
        foreach (string line in expected)
            if (reg.IndexOf(line, StringComparison.Ordinal) < 0) missing.Add(line);
        Check("registry.reg holds what the session changed", missing.Count == 0,
              "missing " + string.Join(", ", missing.ToArray()));
    }
}
