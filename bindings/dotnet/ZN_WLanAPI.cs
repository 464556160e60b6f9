// ZN_WLanAPI for C#: the sixteen exports of the handheld's wireless LAN library as platform
// invoke declarations (NativeMethods), its three records laid out byte for byte as the C
// header lays them out, its result codes, and WLanApi, a thin class over them.
//
// Applications on the handheld run on the .NET Compact Framework 2.0 or 3.5, so this file is
// C# 2 and uses only the interop that the Compact Framework marshals: sequential structures
// whose wide texts are ByValTStr and whose byte runs are ByValArray, strings and StringBuilder
// as wide-character pointers, the Winapi calling convention. StructLayout.Pack, which the
// Compact Framework does not support, is not needed: natural alignment is the header's.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace ZN_WLanAPI
{
    /// <summary>What a gated export returns: 0 for success, 80 while the library does not
    /// serve the fitted radio module, otherwise the radio code's reason.</summary>
    public enum WlanResult
    {
        /// <summary>Done.</summary>
        RADIO_SUCCESS = 0,
        /// <summary>A value or file could not be read or written, the profile list is full, a
        /// required argument is missing, or the driver refused.</summary>
        RADIO_FAIL = 1,
        /// <summary>No profile has that name, or the name is blank or already taken.</summary>
        RADIO_BAD_NAME = 2,
        /// <summary>The profile or settings do not pass their checks.</summary>
        RADIO_BAD_CONFIG = 3,
        /// <summary>The active profile may not be deleted.</summary>
        RADIO_DELETE_REFUSED = 4,
        /// <summary>The profile is active, but the radio must be switched off and on to apply
        /// the change.</summary>
        RADIO_POWER_CYCLE_NEEDED = 5,
        /// <summary>A key slot, key kind or key text is out of range.</summary>
        RADIO_BAD_PARAMETER = 6,
        /// <summary>The profile uses an EAP method, so a static key cannot be set.</summary>
        RADIO_EAP_IN_USE = 7,
        /// <summary>The key does not fit the profile's security type.</summary>
        RADIO_WRONG_WEP_TYPE = 8,
        /// <summary>The module gate is closed: ZNAPIWLAN_Init has not opened it, or the fitted
        /// radio module is not one the library serves.</summary>
        MODULE_NOT_SUPPORTED = 80
    }

    /// <summary>The security code of ZNAPIWLAN_ConnectAP and AddConfigInfo.securityType; zn-wlan's
    /// --security names them open, wep, wpa-psk and wpa2-psk.</summary>
    public enum SecurityType
    {
        /// <summary>No security (open); the key is not used.</summary>
        OPEN = 0,
        /// <summary>WEP (wep); the key is 10 or 26 hexadecimal digits.</summary>
        WEP = 1,
        /// <summary>A pre-shared key (wpa-psk), which the radio stores as WEPType 3.</summary>
        PSK = 2,
        /// <summary>A pre-shared key (wpa2-psk), which the radio stores as WEPType 5.</summary>
        PSK_ALT = 3
    }

    /// <summary>One snapshot of the connection, 184 bytes. The library writes bytes 0 to 181;
    /// the double makes the record 8-aligned, hence two bytes of tail padding.</summary>
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct CurrentApInfo
    {
        /// <summary>The first value the radio driver reports, as it reports it.</summary>
        public int driverValue1;
        /// <summary>The second value the radio driver reports, as it reports it.</summary>
        public int driverValue2;
        /// <summary>The third value the radio driver reports, taken as a signed 32-bit number.</summary>
        public double driverValue3;
        /// <summary>The fourth value the radio driver reports, as it reports it.</summary>
        public int driverValue4;
        /// <summary>The fifth value the radio driver reports, as it reports it.</summary>
        public int driverValue5;
        /// <summary>The sixth value the radio driver reports, as it reports it.</summary>
        public int driverValue6;
        /// <summary>The seventh value the radio driver reports, as it reports it.</summary>
        public int driverValue7;
        /// <summary>The active profile's name, at most 32 characters; "ThirdPartyConfig" when no
        /// numbered profile is active.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 33)] public string profileName;
        /// <summary>The radio state as text: "NOT_INSERTED", "NOT_ASSOCIATED", "ASSOCIATED",
        /// "AUTHENTICATED", ..., or "ERROR:" and the driver's number for a state it does not
        /// name.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 32)] public string statusText;
        /// <summary>The MAC address of the device's radio, six bytes.</summary>
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public byte[] clientMac;
        /// <summary>The device's IPv4 address, first octet first.</summary>
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public byte[] clientIp;
        /// <summary>The MAC address (BSSID) of the access point, six bytes.</summary>
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 6)] public byte[] apMac;
        /// <summary>The access point's IPv4 address, first octet first.</summary>
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)] public byte[] apIp;
    }

    /// <summary>Input of ZNAPIWLAN_AddConfig, 368 bytes. The seven address texts are read
    /// only when useDHCP is 0.</summary>
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct AddConfigInfo
    {
        /// <summary>The access point's network name, at most 32 characters.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 34)] public string SSID;
        /// <summary>A SecurityType code.</summary>
        public int securityType;
        /// <summary>The WEP key or pre-shared key, at most 33 characters.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 34)] public string securityKey;
        /// <summary>Non-zero: the address comes by DHCP; 0: the seven address texts are the profile's.</summary>
        public int useDHCP;
        /// <summary>The static IPv4 address, dotted, at most 15 characters.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string IPv4addr;
        /// <summary>The subnet mask, dotted.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string SubnetMask;
        /// <summary>The default gateway, dotted.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string Gateway;
        /// <summary>The first DNS server, dotted; may be empty.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string DNS1;
        /// <summary>The second DNS server, dotted; may be empty.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string DNS2;
        /// <summary>The first WINS server, dotted; may be empty.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string WINS1;
        /// <summary>The second WINS server, dotted; may be empty.</summary>
        [MarshalAs(UnmanagedType.ByValTStr, SizeConst = 16)] public string WINS2;

        /// <summary>A profile that takes its address by DHCP.</summary>
        public static AddConfigInfo Dhcp(string ssid, SecurityType security, string key)
        {
            AddConfigInfo info = new AddConfigInfo();
            info.SSID = ssid;
            info.securityType = (int)security;
            info.securityKey = key;
            info.useDHCP = 1;
            return info;
        }

        /// <summary>A profile with a static IPv4 setting; a null address text is left empty.</summary>
        public static AddConfigInfo Static(string ssid, SecurityType security, string key, string address,
                                           string subnetMask, string gateway, string dns1, string dns2,
                                           string wins1, string wins2)
        {
            AddConfigInfo info = Dhcp(ssid, security, key);
            info.useDHCP = 0;
            info.IPv4addr = address;
            info.SubnetMask = subnetMask;
            info.Gateway = gateway;
            info.DNS1 = dns1;
            info.DNS2 = dns2;
            info.WINS1 = wins1;
            info.WINS2 = wins2;
            return info;
        }
    }

    /// <summary>Output of ZNAPIWLAN_GetAllConfigName, 1,324 bytes: twenty name slots of 33
    /// wide characters after a first word that the library never writes. The slots are 16-bit
    /// units rather than chars: Mono sizes a char of a ByValArray as two bytes but copies it as
    /// one.</summary>
    [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Unicode)]
    public struct ConfigNameList
    {
        /// <summary>The number of name slots: the most profiles the radio keeps.</summary>
        public const int Slots = 20;
        /// <summary>The wide characters of one slot, the NUL included.</summary>
        public const int SlotLength = 33;

        /// <summary>The first word, which the library never writes.</summary>
        public int reserved;
        /// <summary>The slots one after the other, each a name up to its NUL.</summary>
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = Slots * SlotLength)] public ushort[] names;

        /// <summary>A list whose 660 units the marshaller can fill.</summary>
        public static ConfigNameList Create()
        {
            ConfigNameList list = new ConfigNameList();
            list.names = new ushort[Slots * SlotLength];
            return list;
        }

        /// <summary>The name in slot i, up to its NUL.</summary>
        public string Name(int i)
        {
            StringBuilder name = new StringBuilder(SlotLength);
            for (int k = i * SlotLength; k < (i + 1) * SlotLength && names[k] != 0; k++) name.Append((char)names[k]);
            return name.ToString();
        }
    }

    /// <summary>The sixteen exports as the library declares them: wide strings, signed 32-bit
    /// results, the platform's standard calling convention.</summary>
    public static class NativeMethods
    {
        /// <summary>The library's name for DllImport: ZN_WLanAPI.dll on the handheld,
        /// libZN_WLanAPI.so on Linux, where ZN_WLanAPI.Interop.dll.config maps it to the
        /// installed libZN_WLanAPI.so.1.</summary>
        public const string Library = "ZN_WLanAPI";

        /// <summary>Makes the named profile the active one.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_ActiveConfig(string profileName);

        /// <summary>Stores a profile with its IPv4 setting.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_AddConfig(string profileName, ref AddConfigInfo info);

        /// <summary>Ends the application's use of the library: 1 for success.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_Close();

        /// <summary>Stores a profile for the SSID, sets its key and makes it active.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_ConnectAP(string ssid, string key, int securityType);

        /// <summary>Deletes the named profile.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_DeleteConfig(string profileName);

        /// <summary>Saves the radio configuration and the IPv4 settings to the backup files.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_ExportConfig();

        /// <summary>The number of profiles and their names.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_GetAllConfigName(out int count, ref ConfigNameList names);

        /// <summary>One snapshot of the connection.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_GetCurrentAPInfo(ref CurrentApInfo info);

        /// <summary>The active profile's index and name; profileName is a StringBuilder with room
        /// for 33 characters.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_GetCurrentConfig(out int index, StringBuilder profileName);

        /// <summary>The wireless power setting: 1 for success.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_GetPower(out uint value);

        /// <summary>Restores the backup files.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_ImportConfig();

        /// <summary>Opens the module gate when the fitted radio module is served: 1 for success.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_Init();

        /// <summary>Switches the radio off.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_RadioDisable();

        /// <summary>Switches the radio on.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_RadioEnable();

        /// <summary>Switches the radio off and on again.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_RadioReconnect();

        /// <summary>Records the wireless power setting: 1 for success.</summary>
        [DllImport(Library, CallingConvention = CallingConvention.Winapi, CharSet = CharSet.Unicode)]
        public static extern int ZNAPIWLAN_SetPower(uint value);
    }

    /// <summary>The connection as ZNAPIWLAN_GetCurrentAPInfo reported it.</summary>
    public sealed class AccessPointReport
    {
        private readonly CurrentApInfo info;

        internal AccessPointReport(CurrentApInfo info)
        {
            this.info = info;
        }

        /// <summary>The radio state as text: "ASSOCIATED", "NOT_INSERTED", "ERROR:7" ...</summary>
        public string StatusText { get { return info.statusText; } }
        /// <summary>The active profile's name; "ThirdPartyConfig" when no numbered profile is active.</summary>
        public string ProfileName { get { return info.profileName; } }
        /// <summary>The MAC address of the device's radio, six bytes (MacText makes it text).</summary>
        public byte[] ClientMac { get { return (byte[])info.clientMac.Clone(); } }
        /// <summary>The device's IPv4 address, four bytes (Ipv4Text makes it text).</summary>
        public byte[] ClientIp { get { return (byte[])info.clientIp.Clone(); } }
        /// <summary>The MAC address (BSSID) of the access point, six bytes.</summary>
        public byte[] ApMac { get { return (byte[])info.apMac.Clone(); } }
        /// <summary>The access point's IPv4 address, four bytes.</summary>
        public byte[] ApIp { get { return (byte[])info.apIp.Clone(); } }

        /// <summary>The seven values the radio driver reports, in order; the third is the one
        /// the library hands on as a double.</summary>
        public double[] DriverValues
        {
            get
            {
                return new double[] { info.driverValue1, info.driverValue2, info.driverValue3, info.driverValue4,
                                      info.driverValue5, info.driverValue6, info.driverValue7 };
            }
        }

        /// <summary>"10.0.0.50" for the four bytes 10, 0, 0, 50.</summary>
        public static string Ipv4Text(byte[] address)
        {
            return string.Format("{0}.{1}.{2}.{3}", address[0], address[1], address[2], address[3]);
        }

        /// <summary>"00:17:23:5a:01:02" for six bytes.</summary>
        public static string MacText(byte[] mac)
        {
            string[] parts = new string[mac.Length];
            for (int i = 0; i < mac.Length; i++) parts[i] = mac[i].ToString("x2");
            return string.Join(":", parts);
        }
    }

    /// <summary>The library as an application uses it. A refusal is a result, as in the
    /// library; only an argument that the call cannot carry at all (a null name or key, a
    /// text too long for its field of AddConfigInfo) is an exception.</summary>
    public static class WLanApi
    {
        /// <summary>Opens the module gate when the fitted radio module is served.</summary>
        public static bool Init() { return NativeMethods.ZNAPIWLAN_Init() != 0; }

        /// <summary>Ends the application's use of the library.</summary>
        public static bool Close() { return NativeMethods.ZNAPIWLAN_Close() != 0; }

        /// <summary>Records the device's wireless power setting.</summary>
        public static bool SetPower(uint value) { return NativeMethods.ZNAPIWLAN_SetPower(value) != 0; }

        /// <summary>The device's wireless power setting; false when it cannot be read.</summary>
        public static bool GetPower(out uint value) { return NativeMethods.ZNAPIWLAN_GetPower(out value) != 0; }

        /// <summary>Stores a profile named after the SSID (or reuses the stored one), sets its
        /// key and makes it active. The key of an open network may be null.</summary>
        public static WlanResult ConnectAP(string ssid, string key, SecurityType security)
        {
            Required(ssid, "ssid");
            Defined(security, "security");
            if (security == SecurityType.WEP || security == SecurityType.PSK || security == SecurityType.PSK_ALT)
                Required(key, "key");
            return (WlanResult)NativeMethods.ZNAPIWLAN_ConnectAP(ssid, key, (int)security);
        }

        /// <summary>Stores a profile with its IPv4 setting, without activating it.</summary>
        public static WlanResult AddConfig(string profileName, AddConfigInfo info)
        {
            Required(profileName, "profileName");
            Defined((SecurityType)info.securityType, "info.securityType");
            Fits(info.SSID, 34, "SSID");
            Fits(info.securityKey, 34, "securityKey");
            Fits(info.IPv4addr, 16, "IPv4addr");
            Fits(info.SubnetMask, 16, "SubnetMask");
            Fits(info.Gateway, 16, "Gateway");
            Fits(info.DNS1, 16, "DNS1");
            Fits(info.DNS2, 16, "DNS2");
            Fits(info.WINS1, 16, "WINS1");
            Fits(info.WINS2, 16, "WINS2");
            return (WlanResult)NativeMethods.ZNAPIWLAN_AddConfig(profileName, ref info);
        }

        /// <summary>Makes a profile the active one, with its static IPv4 setting if it has one.</summary>
        public static WlanResult ActiveConfig(string profileName)
        {
            Required(profileName, "profileName");
            return (WlanResult)NativeMethods.ZNAPIWLAN_ActiveConfig(profileName);
        }

        /// <summary>Deletes a profile that is not the active one.</summary>
        public static WlanResult DeleteConfig(string profileName)
        {
            Required(profileName, "profileName");
            return (WlanResult)NativeMethods.ZNAPIWLAN_DeleteConfig(profileName);
        }

        /// <summary>The active profile: index 1 to 20 and its name, or 0 and "ThirdPartyConfig".</summary>
        public static WlanResult GetCurrentConfig(out int index, out string profileName)
        {
            StringBuilder name = new StringBuilder(ConfigNameList.SlotLength);
            WlanResult result = (WlanResult)NativeMethods.ZNAPIWLAN_GetCurrentConfig(out index, name);
            profileName = result == WlanResult.RADIO_SUCCESS ? name.ToString() : null;
            return result;
        }

        /// <summary>The profiles' names in list order; empty unless the call succeeded.</summary>
        public static WlanResult GetAllConfigName(out string[] profileNames)
        {
            int count;
            ConfigNameList list = ConfigNameList.Create();
            WlanResult result = (WlanResult)NativeMethods.ZNAPIWLAN_GetAllConfigName(out count, ref list);
            if (result != WlanResult.RADIO_SUCCESS || count <= 0) count = 0;
            profileNames = new string[Math.Min(count, ConfigNameList.Slots)];
            for (int i = 0; i < profileNames.Length; i++) profileNames[i] = list.Name(i);
            return result;
        }

        /// <summary>One snapshot of the connection; null unless the call succeeded.</summary>
        public static WlanResult GetCurrentAPInfo(out AccessPointReport report)
        {
            CurrentApInfo info = new CurrentApInfo();
            WlanResult result = (WlanResult)NativeMethods.ZNAPIWLAN_GetCurrentAPInfo(ref info);
            report = result == WlanResult.RADIO_SUCCESS ? new AccessPointReport(info) : null;
            return result;
        }

        /// <summary>Saves the radio configuration and the IPv4 settings to the two backup files.</summary>
        public static WlanResult ExportConfig() { return (WlanResult)NativeMethods.ZNAPIWLAN_ExportConfig(); }

        /// <summary>Restores what ExportConfig saved.</summary>
        public static WlanResult ImportConfig() { return (WlanResult)NativeMethods.ZNAPIWLAN_ImportConfig(); }

        /// <summary>Switches the radio on.</summary>
        public static WlanResult RadioEnable() { return (WlanResult)NativeMethods.ZNAPIWLAN_RadioEnable(); }

        /// <summary>Switches the radio off.</summary>
        public static WlanResult RadioDisable() { return (WlanResult)NativeMethods.ZNAPIWLAN_RadioDisable(); }

        /// <summary>Switches the radio off and on again; the calling thread's window messages are
        /// dispatched while it waits.</summary>
        public static WlanResult RadioReconnect() { return (WlanResult)NativeMethods.ZNAPIWLAN_RadioReconnect(); }

        /// <summary>What a result means, in a sentence for a person.</summary>
        public static string Meaning(WlanResult result)
        {
            switch (result)
            {
                case WlanResult.RADIO_SUCCESS: return "done";
                case WlanResult.RADIO_FAIL:
                    return "the call failed: a value or file could not be read or written, the list is full, " +
                           "a required argument is missing, or the driver refused";
                case WlanResult.RADIO_BAD_NAME: return "no profile has that name, or the name is blank or already taken";
                case WlanResult.RADIO_BAD_CONFIG: return "the profile or settings do not pass their checks";
                case WlanResult.RADIO_DELETE_REFUSED: return "the active profile may not be deleted";
                case WlanResult.RADIO_POWER_CYCLE_NEEDED:
                    return "the profile is active, but the radio must be power-cycled to apply the change";
                case WlanResult.RADIO_BAD_PARAMETER: return "a key slot, key kind or key text is out of range";
                case WlanResult.RADIO_EAP_IN_USE: return "the profile uses an EAP method, so a static key cannot be set";
                case WlanResult.RADIO_WRONG_WEP_TYPE: return "the key does not fit the profile's security type";
                case WlanResult.MODULE_NOT_SUPPORTED: return "the fitted radio module is not one this library serves";
                default: return "the library returned a result it does not document";
            }
        }

        // An enum takes any int by a cast, and the library stores a security code it does not
        // know as an open network: a different profile than the caller asked for.
        private static void Defined(SecurityType security, string name)
        {
            if (!Enum.IsDefined(typeof(SecurityType), security))
                throw new ArgumentOutOfRangeException(name, (int)security,
                                                      "not a SecurityType: OPEN (0), WEP (1), PSK (2) or PSK_ALT (3)");
        }

        private static void Required(string text, string name)
        {
            if (text == null) throw new ArgumentNullException(name);
        }

        // The marshaller would cut a longer text short without a word: a different key or
        // address than the caller gave.
        private static void Fits(string text, int units, string field)
        {
            if (text != null && text.Length >= units)
                throw new ArgumentException(string.Format("{0} holds at most {1} characters", field, units - 1), field);
        }
    }
}
