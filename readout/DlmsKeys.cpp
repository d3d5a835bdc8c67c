/*
 * Keeps deciphering keys by system title, with optional keys for any other meter, and passes every
 * stored key to EraseKey when the table is destroyed.
 */
#include "readout/DlmsKeys.h"

#include "readout/Gcm.h"

namespace {

void Erase(TDlmsKeys& keys)
{
    EraseKey(keys.Encryption);
    if (keys.Authentication)
        EraseKey(*keys.Authentication);
}

} // namespace

TDlmsKeyTable::~TDlmsKeyTable()
{
    for (auto& [title, keys] : FByTitle)
        Erase(keys);
    if (FForAnyMeter)
        Erase(*FForAnyMeter);
}

void TDlmsKeyTable::Add(const TSystemTitle& title, const TDlmsKeys& keys)
{
    // A title added twice keeps only the later keys.
    FByTitle.insert_or_assign(title, keys);
}

void TDlmsKeyTable::AddForAnyMeter(const TDlmsKeys& keys)
{
    FForAnyMeter = keys;
}

const TDlmsKeys* TDlmsKeyTable::Find(const TSystemTitle& title) const
{
    const auto found = FByTitle.find(title);
    if (found != FByTitle.end())
        return &found->second;
    // A meter's own keys win over the keys for any meter.
    return FForAnyMeter ? &*FForAnyMeter : nullptr;
}
