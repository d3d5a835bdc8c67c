#include "readout/DlmsKeys.h"

#include <openssl/crypto.h>

namespace {

void Erase(TDlmsKeys& keys)
{
    OPENSSL_cleanse(keys.Encryption.data(), keys.Encryption.size());
    if (keys.Authentication)
        OPENSSL_cleanse(keys.Authentication->data(), keys.Authentication->size());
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
    return FForAnyMeter ? &*FForAnyMeter : nullptr;
}
