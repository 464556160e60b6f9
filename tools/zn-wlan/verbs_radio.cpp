// The radio: its status, switching it, and the wireless power setting.
#include <cstdio>

#include "ZN_WLanAPI.h"
#include "verbs.h"

namespace znwlan_cli {
namespace {

// The SSID of the active profile, as the device's registry holds it (the report itself
// carries only the profile's name).
std::string ActiveSsid(sim::Device& device) {
    const char* configs = "Comm\\SDCCF10G1\\Parms\\Configs";
    const auto active = device.registry.dword(configs, "ActiveConfig");
    if (!active || *active == 0 || *active > 20) return "";
    char key[64];
    std::snprintf(key, sizeof key, "%s\\Config%02u", configs, unsigned(*active));
    return device.registry.string(key, "SSID").value_or("");
}

}  // namespace

Outcome Status(sim::Device& device) {
    CurrentApInfo info{};
    Outcome outcome;
    outcome.result = ZNAPIWLAN_GetCurrentAPInfo(&info);
    if (!outcome.succeeded()) return outcome;
    const std::string ssid = ActiveSsid(device);
    const int32_t values[7] = {info.driverValue1, info.driverValue2, int32_t(info.driverValue3), info.driverValue4,
                               info.driverValue5, info.driverValue6, info.driverValue7};
    nlohmann::json driverValues = nlohmann::json::array();
    for (int32_t v : values) driverValues.push_back(v);
    driverValues[2] = info.driverValue3;
    outcome.data = {{"state", Narrow(info.statusText)}, {"profile", Narrow(info.profileName)}, {"ssid", ssid},
                    {"clientMac", MacText(info.clientMac)},  {"clientIp", IpText(info.clientIp)},
                    {"apMac", MacText(info.apMac)},          {"apIp", IpText(info.apIp)},
                    {"driverValues", driverValues}};
    char text[1024];
    std::snprintf(text, sizeof text,
                  "    State                  : %s\n"
                  "    Profile                : %s\n"
                  "    SSID                   : %s\n"
                  "    Physical address       : %s\n"
                  "    IPv4 address           : %s\n"
                  "    Access point (BSSID)   : %s\n"
                  "    Access point IPv4      : %s\n"
                  "    Driver values          : %d %d %g %d %d %d %d",
                  Narrow(info.statusText).c_str(), Narrow(info.profileName).c_str(), ssid.c_str(),
                  MacText(info.clientMac).c_str(), IpText(info.clientIp).c_str(), MacText(info.apMac).c_str(),
                  IpText(info.apIp).c_str(), info.driverValue1, info.driverValue2, info.driverValue3,
                  info.driverValue4, info.driverValue5, info.driverValue6, info.driverValue7);
    outcome.text = text;
    return outcome;
}

Outcome Radio(const std::string& action) {
    Outcome outcome;
    if (action == "on") outcome.result = ZNAPIWLAN_RadioEnable();
    else if (action == "off") outcome.result = ZNAPIWLAN_RadioDisable();
    else outcome.result = ZNAPIWLAN_RadioReconnect();
    outcome.text = action == "reconnect" ? "the radio was switched off and on again" : "the radio is " + action;
    outcome.data["action"] = action;
    return outcome;
}

Outcome Power(const std::optional<uint32_t>& value) {
    Outcome outcome;
    outcome.truthValue = true;
    if (value) {
        outcome.result = ZNAPIWLAN_SetPower(*value);
        outcome.text = "WLANPower set to " + std::to_string(*value);
        outcome.data["WLANPower"] = *value;
    } else {
        uint32_t read = 0;
        outcome.result = ZNAPIWLAN_GetPower(&read);
        outcome.text = "WLANPower is " + std::to_string(read);
        if (outcome.succeeded()) outcome.data["WLANPower"] = read;
    }
    if (!outcome.succeeded()) outcome.why = "the device has no wireless power setting (the key QARN\\WirelessPower)";
    return outcome;
}

}  // namespace znwlan_cli
