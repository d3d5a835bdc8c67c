// Ciphered pushes: the cipher checked against published AES-GCM test vectors, then APDUs
// enciphered here with the crypto library and keys of our own, read with the right keys, wrong
// keys and none.

#include "DlmsTestSupport.h"
#include "readout/Gcm.h"

#include <gtest/gtest.h>

namespace {

using namespace dlms;
using dlms::TBytes;

// Reads the string two characters at a time with std::stoi in base 16, so "0a1f" gives the bytes
// 0x0A and 0x1F. The loop needs a whole pair, so an odd last digit is dropped: "0a1" gives only
// 0x0A. A pair that is not hex makes std::stoi throw std::invalid_argument.
TBytes FromHex(const std::string& hex)
{
    TBytes bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The key starts zero-initialised, so hex shorter than the key leaves its tail bytes zero.
TAesKey KeyFromHex(const std::string& hex)
{
    const TBytes bytes = FromHex(hex);
    TAesKey key {};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// Passes the call straight to GcmDecrypt. The tests read an empty optional as a refusal because
// the tag did not hold, and an engaged one as the deciphered bytes.
std::optional<TBytes> Decrypt(
    const TAesKey& key, const TBytes& iv, const TBytes& additional, const TBytes& cipher, const TBytes& tag)
{
    return GcmDecrypt(key, iv, additional, cipher, tag);
}

// The test cases McGrew and Viega published with GCM, for AES-128.
TEST(Gcm, DecryptsThePublishedTestVectors)
{
    // With a zero key, a 12-byte zero IV and no additional data, the ciphertext deciphers to 16
    // zero bytes. In the second case the ciphertext is empty, so only the tag is checked, and
    // success gives an empty vector rather than an empty optional.
    const TAesKey zero {};
    EXPECT_EQ(Decrypt(zero, TBytes(12), {}, FromHex("0388dace60b6a392f328c2b971b2fe78"),
                  FromHex("ab6e47d42cec13bdf53a67b21257bddf")),
        TBytes(16));
    EXPECT_EQ(Decrypt(zero, TBytes(12), {}, {}, FromHex("58e2fccefa7e3061367f1d57a4e7455a")), TBytes {});

    // This case has 20 bytes of additional data and 60 bytes of plaintext, so the last of the four
    // counter blocks is only 12 bytes long.
    const TAesKey key = KeyFromHex("fe0dadcfc4cf3d2770a194efec452de2");
    const TBytes iv = FromHex("cafebabefacedbaddecaf888");
    const TBytes additional = FromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    const TBytes plain
        = FromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532f"
                  "cf0e2449a6b525b16aedf5aa0de657ba637b39");
    const TBytes cipher
        = FromHex("42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c"
                  "7d8f6a5aac84aa051ba30b396a0aac973d58e091");
    const TBytes tag = FromHex("5bc94fbc3221a5db94fae95ae7121a47");
    EXPECT_EQ(Decrypt(key, iv, additional, cipher, tag), plain);
    // DLMS sends the first 12 bytes of the tag
    EXPECT_EQ(Decrypt(key, iv, additional, cipher, TBytes(tag.begin(), tag.begin() + 12)), plain);
    // The unchecked call takes neither additional data nor a tag, yet gives the same plaintext:
    // the counter-mode keystream depends only on the key and the IV.
    EXPECT_EQ(GcmDecryptUnchecked(key, iv, cipher), plain);

    // Byte 11 lies inside the first 12 bytes, so the same flipped bit would also break a tag cut
    // to DLMS length.
    TBytes otherTag = tag;
    otherTag[11] ^= 1;
    EXPECT_FALSE(Decrypt(key, iv, additional, cipher, otherTag));
    // The ciphertext and tag are unchanged, so a refusal here shows that the additional data
    // enters the tag.
    TBytes otherAdditional = additional;
    otherAdditional[0] ^= 1;
    EXPECT_FALSE(Decrypt(key, iv, otherAdditional, cipher, tag));
}

// Enciphering gives the published ciphertexts and tags: the writers of the test frames rely on it.
TEST(Gcm, EncryptsThePublishedTestVectors)
{
    // These are the same vectors the first test deciphers. Enciphering and deciphering therefore
    // meet in known values, not only in each other.
    const TGcmSealed zeros = GcmEncrypt(TAesKey {}, TBytes(12), {}, TBytes(16));
    EXPECT_EQ(zeros.Ciphertext, FromHex("0388dace60b6a392f328c2b971b2fe78"));
    EXPECT_EQ(zeros.Tag, FromHex("ab6e47d42cec13bdf53a67b21257bddf"));
    const TGcmSealed nothing = GcmEncrypt(TAesKey {}, TBytes(12), {}, {});
    EXPECT_EQ(nothing.Ciphertext, TBytes {});
    EXPECT_EQ(nothing.Tag, FromHex("58e2fccefa7e3061367f1d57a4e7455a"));
}

// A tag that does not hold is refused however little there is to decipher: with no ciphertext
// (an APDU authenticated only) the platform's library must still check the tag, full or cut to
// DLMS's 12 bytes.
TEST(Gcm, RefusesATagThatDoesNotHold)
{
    const TAesKey key = KeyFromHex("fe0dadcfc4cf3d2770a194efec452de2");
    const TBytes iv = FromHex("cafebabefacedbaddecaf888");
    const TBytes additional = FromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
    // The first case carries 16 bytes of plaintext. The second carries none, so its tag covers
    // only the additional data.
    const TGcmSealed sealed = GcmEncrypt(key, iv, additional, FromHex("d9313225f88406e5a55909c5aff5269a"));
    const TGcmSealed signedOnly = GcmEncrypt(key, iv, additional, {});
    for (const std::size_t tagSize : {16, 12}) {
        for (const TGcmSealed& case_ : {sealed, signedOnly}) {
            // The tag is cut from the front, so the 12-byte case keeps its first 12 bytes, as DLMS
            // sends them.
            const TBytes tag(case_.Tag.begin(), case_.Tag.begin() + static_cast<std::ptrdiff_t>(tagSize));
            SCOPED_TRACE(
                testing::Message() << tagSize << "-byte tag, " << case_.Ciphertext.size() << " bytes");
            // The unaltered case must pass first, so each refusal below is caused by the one
            // change it makes.
            EXPECT_TRUE(Decrypt(key, iv, additional, case_.Ciphertext, tag));
            // Flips the top bit of the first and of the last byte of the cut tag; for a 12-byte
            // tag the last is index 11.
            for (const std::size_t changed : {std::size_t {0}, tagSize - 1}) {
                TBytes otherTag = tag;
                otherTag[changed] ^= 0x80;
                EXPECT_FALSE(Decrypt(key, iv, additional, case_.Ciphertext, otherTag));
            }
            // Dropping the additional data must fail even with the correct tag and ciphertext.
            EXPECT_FALSE(Decrypt(key, iv, {}, case_.Ciphertext, tag));
            // The authenticated-only case has no ciphertext to alter, so only the other case flips
            // its last bit.
            if (!case_.Ciphertext.empty()) {
                TBytes otherCipher = case_.Ciphertext;
                otherCipher.back() ^= 1;
                EXPECT_FALSE(Decrypt(key, iv, additional, otherCipher, tag));
            }
        }
    }
}

// GCM's counter mode alone deciphers what GCM enciphered, over whole and partial blocks.
TEST(Gcm, DecryptsWithoutTheTagWhatWasEnciphered)
{
    // The key and IV of the DLMS example below; the IV is the system title followed by the frame
    // counter.
    const TAesKey key = KeyFromHex("00CF3BA3E3CC6CC2887CA4115725F521");
    const TBytes iv = FromHex("4D4D4D0000BC614E01234567");
    // The sizes cover an empty input, less than one 16-byte block, exactly one, one and a bit, and
    // 1000 bytes, which is 62 whole blocks and a tail of 8.
    for (const std::size_t size : {0, 1, 15, 16, 17, 1000}) {
        TBytes plain(size);
        // A position-dependent pattern, reduced mod 256 by the cast: index 40 gives 283, stored as
        // 27. A keystream applied at the wrong offset would therefore show.
        for (std::size_t at = 0; at < size; ++at)
            plain[at] = static_cast<std::uint8_t>(at * 7 + 3);
        EXPECT_EQ(GcmDecryptUnchecked(key, iv, GcmEncrypt(key, iv, {}, plain).Ciphertext), plain) << size;
    }
}

TEST(Gcm, RefusesAnIvOrTagOfAnotherLength)
{
    // A valid sealed value, so that each throw below comes only from the length of the one
    // argument that changes.
    const TGcmSealed sealed = GcmEncrypt(TAesKey {}, TBytes(12), {}, TBytes(16));
    // An 8-byte tag and a 17-byte tag both throw, while 12 and 16 pass in the tests above. An
    // 8-byte IV to the unchecked call and a 16-byte IV to GcmEncrypt throw too.
    EXPECT_THROW(GcmDecrypt(TAesKey {}, TBytes(12), {}, sealed.Ciphertext,
                     TBytes(sealed.Tag.begin(), sealed.Tag.begin() + 8)),
        std::invalid_argument);
    EXPECT_THROW(
        GcmDecrypt(TAesKey {}, TBytes(12), {}, sealed.Ciphertext, TBytes(17)), std::invalid_argument);
    EXPECT_THROW(GcmDecryptUnchecked(TAesKey {}, TBytes(8), sealed.Ciphertext), std::invalid_argument);
    EXPECT_THROW(GcmEncrypt(TAesKey {}, TBytes(16), {}, TBytes(16)), std::invalid_argument);
}

// The example of the DLMS UA's Green Book: security control 30, system title 4D4D4D0000BC614E,
// frame counter 01234567, additional data the security control byte and the authentication key.
TEST(Gcm, DecryptsTheDlmsExample)
{
    // The additional data is 17 bytes: the security control byte, then the 16-byte authentication
    // key. The tag is the 12-byte DLMS cut, and the 13 bytes of ciphertext decipher to 13 bytes of
    // plaintext.
    const TBytes additional = Concatenated({{0x30}, FromHex("D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF")});
    EXPECT_EQ(Decrypt(KeyFromHex("00CF3BA3E3CC6CC2887CA4115725F521"), FromHex("4D4D4D0000BC614E01234567"),
                  additional, FromHex("411312FF935A47566827C467BC"), FromHex("7D825C3BE4A77C3FCC056B6B")),
        FromHex("C0010000080000010000FF0200"));
}

// Enciphers with the shared test keys and meter title at frame counter 0x1E5, which the notes
// below show as 485. It returns the first HDLC frame, and .at(0) throws if none is written. The
// default plaintext is the coded notification, so the values read back compare to CodedValues.
TBytes CipheredFrame(std::uint8_t securityControl, const TBytes& plain = CodedNotification())
{
    return HdlcFrames(Ciphered(plain, securityControl, MeterTitle, 0x1E5, EncryptionKey, AuthenticationKey))
        .at(0);
}

// Builds a table with one key pair that applies to any system title. Passing std::nullopt leaves
// the table without an authentication key.
std::shared_ptr<const TDlmsKeyTable> KeysForAnyMeter(
    const TKey& encryption, std::optional<TKey> authentication)
{
    auto keys = std::make_shared<TDlmsKeyTable>();
    keys->AddForAnyMeter({encryption, authentication});
    return keys;
}

// Keeps only the problems of kind Key, so failing checks or damage of other kinds do not count in
// the tests that use it.
std::vector<TProblem> KeyProblems(const std::vector<TReadoutEntry>& entries)
{
    std::vector<TProblem> problems;
    for (const TProblem& problem : AllProblems(entries)) {
        if (problem.Kind == TProblemKind::Key)
            problems.push_back(problem);
    }
    return problems;
}

TEST(CipheredApdu, GivesItsHeaderAndTheValuesWithTheRightKeys)
{
    // Entry 0 is the HDLC frame, entry 1 the ciphered APDU and entry 2 the deciphered
    // notification; values follow, hence at least 3 entries.
    const TBytes frame = CipheredFrame(0x30);
    const std::vector<TReadoutEntry> entries = Read(frame, MeterKeys());
    ASSERT_GE(entries.size(), 3u);
    // The first 23 characters are the name, a comma and a space; the byte count after them is not
    // compared here.
    EXPECT_EQ(entries[1].Text.substr(0, 23), "general-glo-ciphering, ");
    // The content count equals the plaintext size, because GCM ciphertext is as long as its
    // plaintext; the 12-byte tag comes on top.
    EXPECT_EQ(entries[1].Notes,
        (std::vector<std::string> {"system title 4B 45 53 00 12 34 56 78 (maker KES)",
            "security control 30: authenticated and encrypted, security suite 0",
            "frame counter 000001E5 (485)",
            std::to_string(CodedNotification().size()) + " bytes of content, authentication tag of 12 bytes",
            "the authentication tag holds"}));
    EXPECT_EQ(entries[2].Text, "data-notification, " + std::to_string(CodedNotification().size()) + " bytes");
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(HasNoProblems(entries));
    // the values lie where their ciphertext is
    for (const TReadoutEntry& entry : entries)
        EXPECT_LE(entry.Offset + entry.Length, frame.size()) << entry.Text;
}

// Dedicated keys cipher the same way; the tag is no part of what is authenticated.
TEST(CipheredApdu, ReadsGeneralDedicatedCipheringAsGlobal)
{
    // Frame counter 3 differs from CipheredFrame's, so the IV differs too.
    TBytes apdu = Ciphered(CodedNotification(), 0x30, MeterTitle, 3, EncryptionKey, AuthenticationKey);
    // Only the first byte changes. The expected text counts the whole APDU, this byte included.
    apdu[0] = 0xDC;
    const std::vector<TReadoutEntry> entries = Read(HdlcFrames(apdu).at(0), MeterKeys());
    EXPECT_EQ(Texts(entries, 1).at(0), "general-ded-ciphering, " + std::to_string(apdu.size()) + " bytes");
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(HasNoProblems(entries));
}

TEST(CipheredApdu, WithoutAKeySaysOneIsNeededAndTheOtherFramesAreStillRead)
{
    // A ciphered frame is followed by a plain one, and Read is given no keys. The values compared
    // come from the plain frame alone, because the ciphered one is not deciphered.
    const TBytes input = Concatenated({CipheredFrame(0x30), HdlcFrames(CodedNotification()).at(0)});
    const std::vector<TReadoutEntry> entries = Read(input);
    const std::vector<TProblem> problems = KeyProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message, "key needed: no key was given for system title 4B 45 53 00 12 34 56 78");
    // The header of the ciphered APDU is still read and noted without a key.
    EXPECT_TRUE(Contains(Notes(entries, 1), "frame counter 000001E5 (485)"));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

// A key that does not fit shows no content: with authentication the tag says so, without it the
// deciphered bytes that read as nothing do.
TEST(CipheredApdu, WithKeysThatDoNotFitShowsNoContent)
{
    // Flips the top bit of the first key byte, so the key is wrong but the right length.
    TKey otherKey = EncryptionKey;
    otherKey[0] ^= 0x80;
    // The two 0x30 cases with an authentication key fail at the tag. The wrong authentication key
    // changes the additional data, and the wrong encryption key changes the GCM tag itself.
    // Without an authentication key nothing checks a tag, so the failure shows only when the
    // deciphered bytes parse as nothing.
    struct
    {
        std::uint8_t SecurityControl;
        std::shared_ptr<const TDlmsKeyTable> Keys;
        const char* Message;
    } const cases[] = {
        {0x30, KeysForAnyMeter(otherKey, AuthenticationKey),
            "the authentication tag does not hold: the keys do not fit this meter, or the frame is damaged; "
            "its content is not shown"},
        {0x30, KeysForAnyMeter(EncryptionKey, otherKey),
            "the authentication tag does not hold: the keys do not fit this meter, or the frame is damaged; "
            "its "
            "content is not shown"},
        {0x20, KeysForAnyMeter(otherKey, std::nullopt),
            "the deciphered content reads as no APDU and no telegram: the key does not fit this meter, or "
            "the frame "
            "is damaged; its content is not shown"},
        {0x30, KeysForAnyMeter(otherKey, std::nullopt),
            "the deciphered content reads as no APDU and no telegram: the key does not fit this meter, or "
            "the frame "
            "is damaged; its content is not shown"}};
    for (const auto& c : cases) {
        const std::vector<TReadoutEntry> entries = Read(CipheredFrame(c.SecurityControl), c.Keys);
        const std::vector<TProblem> problems = KeyProblems(entries);
        ASSERT_EQ(problems.size(), 1u) << c.Message;
        EXPECT_EQ(problems[0].Message, c.Message);
        // Level 1 holds only the ciphered APDU; no deciphered notification follows it.
        EXPECT_EQ(Texts(entries, 1).size(), 1u);
        EXPECT_TRUE(ValueTexts(entries).empty());
    }
}

TEST(CipheredApdu, IsReadWhenEncryptedOnlyOrAuthenticatedOnly)
{
    // The four cases are: encrypted only with just an encryption key, authenticated only with both
    // keys, both kinds of protection with the tag left unchecked, and neither kind with no key
    // table at all.
    struct
    {
        std::uint8_t SecurityControl;
        std::shared_ptr<const TDlmsKeyTable> Keys;
        const char* Note;
    } const cases[] = {{0x20, KeysForAnyMeter(EncryptionKey, std::nullopt),
                           "security control 20: encrypted, security suite 0"},
        {0x10, MeterKeys(), "the authentication tag holds"},
        {0x30, MeterKeys(false), "the authentication tag is not checked: no authentication key was given"},
        {0x00, nullptr, "security control 00: neither authenticated nor encrypted, security suite 0"}};
    for (const auto& c : cases) {
        const std::vector<TReadoutEntry> entries = Read(CipheredFrame(c.SecurityControl), c.Keys);
        EXPECT_TRUE(Contains(Notes(entries, 1), c.Note)) << c.Note;
        EXPECT_EQ(ValueTexts(entries), CodedValues) << c.Note;
        // A missing authentication key appears as a note, not as a problem.
        EXPECT_TRUE(HasNoProblems(entries)) << c.Note;
    }
}

// An authenticated APDU whose length leaves no room for the 12 bytes of its tag after the
// frame counter is damage, with the keys and without; nothing is deciphered.
TEST(CipheredApdu, ALengthTooShortForFrameCounterAndTagIsDamage)
{
    // Built by hand: a tag byte, title length 8 and the title, then a length of 0x0C, security
    // control 0x30, four frame counter bytes and 7 filler bytes. The length must cover 1 + 4 + 12
    // = 17 bytes for the control byte, counter and tag, so 12 falls short.
    const TBytes apdu = Concatenated({{0xDB, 0x08}, TBytes(MeterTitle.begin(), MeterTitle.end()),
        {0x0C, 0x30, 0x00, 0x00, 0x01, 0xE5}, TBytes(7, 0xAA)});
    // The null table and the meter keys give the same single Length problem, so the length is
    // judged before any key is looked up.
    for (const std::shared_ptr<const TDlmsKeyTable>& keys :
        {std::shared_ptr<const TDlmsKeyTable>(), MeterKeys()}) {
        const std::vector<TReadoutEntry> entries = Read(HdlcFrames(apdu).at(0), keys);
        const std::vector<TProblem> problems = AllProblems(entries);
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        EXPECT_EQ(problems[0].Kind, TProblemKind::Length);
        EXPECT_EQ(problems[0].Message, "a length of 12, too short for its frame counter and tag");
        EXPECT_EQ(Texts(entries, 1).size(), 1u);
    }
}

TEST(CipheredApdu, AnAuthenticatedApduChangedOnTheWayFailsItsTag)
{
    // Security control 0x10 leaves the content in clear. Counting back 30 bytes from the end
    // passes the 12-byte tag and the frame's trailing bytes, so byte size-30 lies in the content.
    TBytes frame = CipheredFrame(0x10);
    frame[frame.size() - 30] ^= 0x01; // in the plain content
    const std::vector<TReadoutEntry> entries = Read(frame, MeterKeys());
    // The frame's FCS fails as well, but that is a check, not a Key problem, which is why the
    // filter is used.
    EXPECT_EQ(KeyProblems(entries).size(), 1u);
    EXPECT_TRUE(ValueTexts(entries).empty());
}

TEST(CipheredApdu, TakesTheKeysOfItsSystemTitle)
{
    // Flips the low bit of the last title byte; MeterKeys then yields "key needed" for that title.
    TTitle otherTitle = MeterTitle;
    otherTitle[7] ^= 1;
    const TBytes other
        = HdlcFrames(Ciphered(CodedNotification(), 0x30, otherTitle, 1, EncryptionKey, AuthenticationKey))
              .at(0);
    const std::vector<TReadoutEntry> entries = Read(Concatenated({CipheredFrame(0x30), other}), MeterKeys());
    // The values appear once, from the first frame, whose title has keys.
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    const std::vector<TProblem> problems = KeyProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message.substr(0, 11), "key needed:");
}

// Some countries send a P1 telegram ciphered, the APDU bare on the port.
TEST(CipheredApdu, ReadsATelegramItHoldsWithItsCrc)
{
    const std::string telegram = "/KES5 test\r\n\r\n1-0:1.8.1(000001.000*kWh)\r\n!2AED\r\n";
    const TBytes apdu = Ciphered(
        TBytes(telegram.begin(), telegram.end()), 0x30, MeterTitle, 7, EncryptionKey, AuthenticationKey);
    // The leading 0x00 byte sits before the APDU, so the APDU arrives bare rather than in a frame.
    const std::vector<TReadoutEntry> entries = Read(Concatenated({{0x00}, apdu}), MeterKeys());
    const std::vector<TReadoutEntry> coded = WithCode(entries);
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_EQ(coded[0].Code, (TCodeGroups {1, 0, 1, 8, 1, 255}));
    EXPECT_EQ(coded[0].Line, 3u);
    // the line lies where its ciphertext is
    EXPECT_EQ(coded[0].Offset, 1u + 16u + 14u);
    // Checks are gathered from every entry; only the telegram's CRC is expected.
    std::vector<TCheck> checks;
    for (const TReadoutEntry& entry : entries)
        checks.insert(checks.end(), entry.Checks.begin(), entry.Checks.end());
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Name, "CRC");
    EXPECT_TRUE(checks[0].Holds);
    EXPECT_TRUE(HasNoProblems(entries));
}

// Austrian meters: a ciphered APDU in M-Bus segments, the first of more than 255 bytes.
TEST(CipheredApdu, ReadsItsSegmentsInMbusFrames)
{
    // Security control 0x20 enciphers without a tag, so the key table below needs no
    // authentication key.
    const TBytes apdu = Ciphered(
        Notification(EnergyRegisters(20, -3)), 0x20, MeterTitle, 9, EncryptionKey, AuthenticationKey);
    // With 252-byte segments the APDU needs exactly two frames.
    const std::vector<TBytes> frames = MbusFrames(apdu, 252);
    ASSERT_EQ(frames.size(), 2u);
    const std::vector<TReadoutEntry> entries
        = Read(Concatenated(frames), KeysForAnyMeter(EncryptionKey, std::nullopt));
    EXPECT_EQ(ValueTexts(entries).size(), 20u);
    // The sixth value is compared in full, so the register's code, value and unit must survive
    // being deciphered across the segment boundary.
    EXPECT_EQ(ValueTexts(entries).at(5), "1-0:1.8.5*255 = 0.005 Wh");
    EXPECT_TRUE(HasNoProblems(entries));
}

} // namespace
