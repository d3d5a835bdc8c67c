#include "readout/ListProfiles.h"

#include <algorithm>
#include <array>

namespace {

constexpr int W = 27, Var = 29, Wh = 30, Varh = 32, A = 33, V = 35;

constexpr TProfileValue Value(TCodeGroups code, std::optional<int> scaler = {}, std::optional<int> unit = {})
{
    return {code, {scaler, unit}};
}

// Kaifa meters of the Norwegian HAN port (list name "KFM_001"): the lists send their values alone,
// in the order of Kaifa's list description published by NEK ("Kaifa-KFM_001.pdf", nek.no, info for
// AMS HAN developers): list name, meter ID, meter type, active and reactive power in both
// directions, the currents, the voltages; list 3 adds the clock and the four energy registers. The
// scalers (current in mA, voltage in 0.1 V, power in W, energy in Wh) as restated in
// toreamun/amshan, han/kaifa.py.
constexpr TProfileValue KaifaListName = Value({1, 1, 0, 2, 129, 255});
constexpr TProfileValue KaifaMeterId = Value({0, 0, 96, 1, 0, 255});
constexpr TProfileValue KaifaMeterType = Value({0, 0, 96, 1, 7, 255});
constexpr std::array KaifaPowers {Value({1, 0, 1, 7, 0, 255}, 0, W), Value({1, 0, 2, 7, 0, 255}, 0, W),
    Value({1, 0, 3, 7, 0, 255}, 0, Var), Value({1, 0, 4, 7, 0, 255}, 0, Var)};
constexpr TProfileValue KaifaCurrent1 = Value({1, 0, 31, 7, 0, 255}, -3, A);
constexpr TProfileValue KaifaCurrent2 = Value({1, 0, 51, 7, 0, 255}, -3, A);
constexpr TProfileValue KaifaCurrent3 = Value({1, 0, 71, 7, 0, 255}, -3, A);
constexpr TProfileValue KaifaVoltage1 = Value({1, 0, 32, 7, 0, 255}, -1, V);
constexpr TProfileValue KaifaVoltage2 = Value({1, 0, 52, 7, 0, 255}, -1, V);
constexpr TProfileValue KaifaVoltage3 = Value({1, 0, 72, 7, 0, 255}, -1, V);
constexpr std::array KaifaHourly {Value({0, 0, 1, 0, 0, 255}), Value({1, 0, 1, 8, 0, 255}, 0, Wh),
    Value({1, 0, 2, 8, 0, 255}, 0, Wh), Value({1, 0, 3, 8, 0, 255}, 0, Varh),
    Value({1, 0, 4, 8, 0, 255}, 0, Varh)};

constexpr std::array KaifaList2OnePhase {KaifaListName, KaifaMeterId, KaifaMeterType, KaifaPowers[0],
    KaifaPowers[1], KaifaPowers[2], KaifaPowers[3], KaifaCurrent1, KaifaVoltage1};
constexpr std::array KaifaList3OnePhase {KaifaListName, KaifaMeterId, KaifaMeterType, KaifaPowers[0],
    KaifaPowers[1], KaifaPowers[2], KaifaPowers[3], KaifaCurrent1, KaifaVoltage1, KaifaHourly[0],
    KaifaHourly[1], KaifaHourly[2], KaifaHourly[3], KaifaHourly[4]};
constexpr std::array KaifaList2ThreePhase {KaifaListName, KaifaMeterId, KaifaMeterType, KaifaPowers[0],
    KaifaPowers[1], KaifaPowers[2], KaifaPowers[3], KaifaCurrent1, KaifaCurrent2, KaifaCurrent3,
    KaifaVoltage1, KaifaVoltage2, KaifaVoltage3};
constexpr std::array KaifaList3ThreePhase {KaifaListName, KaifaMeterId, KaifaMeterType, KaifaPowers[0],
    KaifaPowers[1], KaifaPowers[2], KaifaPowers[3], KaifaCurrent1, KaifaCurrent2, KaifaCurrent3,
    KaifaVoltage1, KaifaVoltage2, KaifaVoltage3, KaifaHourly[0], KaifaHourly[1], KaifaHourly[2],
    KaifaHourly[3], KaifaHourly[4]};

// Kamstrup meters of the Norwegian HAN port (list name "Kamstrup_V0001") send codes and values in
// pairs, without scalers: the currents are in 0.01 A (roarfred/AmsToMqttBridge,
// Samples/Kamstrup/obisdata.md).
constexpr std::array KamstrupPairs {Value({1, 1, 31, 7, 0, 255}, -2, A), Value({1, 1, 51, 7, 0, 255}, -2, A),
    Value({1, 1, 71, 7, 0, 255}, -2, A)};

constexpr std::array Profiles {TListProfile {"Kaifa KFM_001, list 2, one phase", "KFM_001",
                                   KaifaList2OnePhase.size(), KaifaList2OnePhase},
    TListProfile {
        "Kaifa KFM_001, list 3, one phase", "KFM_001", KaifaList3OnePhase.size(), KaifaList3OnePhase},
    TListProfile {
        "Kaifa KFM_001, list 2, three phases", "KFM_001", KaifaList2ThreePhase.size(), KaifaList2ThreePhase},
    TListProfile {
        "Kaifa KFM_001, list 3, three phases", "KFM_001", KaifaList3ThreePhase.size(), KaifaList3ThreePhase},
    TListProfile {"Kamstrup_V0001", "Kamstrup_V0001", 0, KamstrupPairs}};

} // namespace

const TListProfile* FindPositionalProfile(std::string_view listName, std::size_t count)
{
    const auto found = std::find_if(Profiles.begin(), Profiles.end(), [&](const TListProfile& profile) {
        return profile.Count != 0 && profile.ListName == listName && profile.Count == count;
    });
    return found == Profiles.end() ? nullptr : &*found;
}

const TListProfile* FindPairProfile(std::string_view listName)
{
    const auto found = std::find_if(Profiles.begin(), Profiles.end(),
        [&](const TListProfile& profile) { return profile.Count == 0 && profile.ListName == listName; });
    return found == Profiles.end() ? nullptr : &*found;
}

const TProfileValue* FindProfileValue(const TListProfile& profile, const TCodeGroups& code)
{
    const auto found = std::find_if(profile.Values.begin(), profile.Values.end(),
        [&](const TProfileValue& value) { return value.Code == code; });
    return found == profile.Values.end() ? nullptr : &*found;
}
