// The frames around DLMS pushes, written from their documented layouts and read back: HDLC with its
// checks, segments and flags, M-Bus long frames, the wrapper header, bare APDUs, block transfers;
// damage reported at its byte offset while the next frame is still read.

#include "DlmsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dlms;
using dlms::TBytes;

// Returns false at the first check that does not hold. Entries that carry no checks, and an empty
// list, give true.
bool AllHold(const std::vector<TReadoutEntry>& entries)
{
    for (const TReadoutEntry& entry : entries) {
        for (const TCheck& check : entry.Checks) {
            if (!check.Holds)
                return false;
        }
    }
    return true;
}

// Every entry lies inside the input, and every value's entry begins at its structure's tag.
void ExpectPlacedInside(const std::vector<TReadoutEntry>& entries, const TBytes& input)
{
    // Offset plus length must stay within the input, so an entry can never point past the bytes
    // read.
    for (const TReadoutEntry& entry : entries) {
        EXPECT_LE(entry.Offset + entry.Length, input.size()) << entry.Text;
        // Entries at depth 2 that carry a code are the values; input.at throws rather than reads
        // out of range.
        if (entry.Depth == 2 && entry.Code) {
            EXPECT_EQ(input.at(entry.Offset), 0x02) << entry.Text;
        }
    }
}

TEST(HdlcFrame, GivesItsAddressesChecksAndTheValuesOfItsNotification)
{
    const TBytes frame = HdlcFrames(CodedNotification()).at(0);
    const std::vector<TReadoutEntry> entries = Read(frame);
    ASSERT_GE(entries.size(), 2u);
    // Entry 0 spans the whole frame.
    EXPECT_EQ(entries[0].Text, "HDLC frame at byte 0, " + std::to_string(frame.size()) + " bytes");
    EXPECT_EQ(entries[0].Length, frame.size());
    // Each address byte is shown with its upper seven bits as a number: 0x41, which is 65, gives
    // 32, and 0x08 0x83 give 4 and 65.
    EXPECT_EQ(entries[0].Notes,
        (std::vector<std::string> {"destination address 41 (32), source address 08 83 (upper 4, lower 65)",
            "control 13: UI frame", "LLC header E6 E7 00"}));
    ASSERT_EQ(entries[0].Checks.size(), 2u);
    EXPECT_EQ(entries[0].Checks[0].Name, "HCS");
    EXPECT_EQ(entries[0].Checks[1].Name, "FCS");
    EXPECT_TRUE(AllHold(entries));
    EXPECT_EQ(Texts(entries, 1),
        (std::vector<std::string> {
            "data-notification, " + std::to_string(CodedNotification().size()) + " bytes"}));
    EXPECT_EQ(
        Notes(entries, 1), (std::vector<std::string> {"invoke id 0, normal priority, confirmed (40000000)"}));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(HasNoProblems(entries));
    ExpectPlacedInside(entries, frame);

    // Entry 4 is the voltage register. Its raw 2307 with scaler -1 reads as 230.7 V.
    const TReadoutEntry& voltage = entries.at(4);
    EXPECT_EQ(voltage.Code, (TCodeGroups {1, 0, 32, 7, 0, 255}));
    EXPECT_EQ(voltage.Values, (std::vector<TEntryValue> {{"230.7", "V", {}}}));
    EXPECT_EQ(voltage.Raw, "2307");
    EXPECT_EQ(voltage.Scaler, -1);
}

TEST(HdlcFrame, ReadsAddressesOfOneTwoAndFourBytes)
{
    // The four-byte source 00 02 00 23 gives the same upper 1 and lower 17 as the two-byte 02 23,
    // because its extra bytes are zero. The two-byte destination CE FF gives 103 and 127.
    struct
    {
        TBytes Destination, Source;
        const char* Note;
    } const cases[] = {{{0x41}, {0x03}, "destination address 41 (32), source address 03 (1)"},
        {{0x03}, {0x02, 0x23}, "destination address 03 (1), source address 02 23 (upper 1, lower 17)"},
        {{0x41}, {0x00, 0x02, 0x00, 0x23},
            "destination address 41 (32), source address 00 02 00 23 (upper 1, lower 17)"},
        {{0xCE, 0xFF}, {0x41}, "destination address CE FF (upper 103, lower 127), source address 41 (32)"}};
    for (const auto& c : cases) {
        // The frame is written directly, with the LLC header prepended and control 0x13, so only
        // the addresses differ between cases.
        const TBytes frame = HdlcFrame(
            Concatenated({{0xE6, 0xE7, 0x00}, CodedNotification()}), false, 0x13, c.Destination, c.Source);
        const std::vector<TReadoutEntry> entries = Read(frame);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries[0].Notes.at(0), c.Note);
        EXPECT_TRUE(AllHold(entries)) << c.Note;
        EXPECT_EQ(ValueTexts(entries), CodedValues) << c.Note;
    }
}

TEST(HdlcFrame, JoinsTheInformationOfSegmentedFrames)
{
    // Segments of 33 bytes split the notification into three frames.
    const std::vector<TBytes> frames = HdlcFrames(CodedNotification(), 33);
    ASSERT_EQ(frames.size(), 3u);
    const TBytes input = Concatenated(frames);
    const std::vector<TReadoutEntry> entries = Read(input);
    EXPECT_EQ(Texts(entries, 0).size(), 3u);
    const std::vector<std::string> frameNotes = Notes(entries, 0);
    EXPECT_TRUE(Contains(frameNotes, "segment 1, more follow"));
    EXPECT_TRUE(Contains(frameNotes, "control 03: UI frame"));
    EXPECT_TRUE(Contains(frameNotes, "segment 3, the last"));
    // The joining note sits on the APDU, while the segment notes sit on each frame.
    EXPECT_TRUE(Contains(Notes(entries, 1), "joined from 3 segments"));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(AllHold(entries));
    // values in the second and third frame point at their bytes there, past the headers between
    ExpectPlacedInside(entries, input);
}

TEST(HdlcFrame, ReadsFramesThatRepeatOrShareTheirFlags)
{
    const TBytes frame = HdlcFrames(CodedNotification()).at(0);
    // The inputs cover back-to-back frames, a second frame that shares the first one's closing
    // flag, and runs of extra flags before, between and after.
    const TBytes withoutOpeningFlag(frame.begin() + 1, frame.end());
    const TBytes inputs[] = {Concatenated({frame, frame}), Concatenated({frame, withoutOpeningFlag}),
        Concatenated({{0x7E, 0x7E}, frame, {0x7E}, frame, {0x7E, 0x7E}})};
    for (const TBytes& input : inputs) {
        const std::vector<TReadoutEntry> entries = Read(input);
        EXPECT_EQ(ValueTexts(entries).size(), 2 * CodedValues.size());
        EXPECT_TRUE(HasNoProblems(entries));
        EXPECT_EQ(Texts(entries, 0).size(), 2u);
    }
}

TEST(HdlcFrame, ReportsChecksThatDoNotHoldAndReadsItAll)
{
    TBytes frame = HdlcFrames(CodedNotification()).at(0);
    // Only the FCS is changed, so the HCS still holds and the values are read despite the failed
    // check.
    frame[frame.size() - 3] ^= 0x01; // the FCS
    std::vector<TReadoutEntry> entries = Read(frame);
    ASSERT_EQ(entries.at(0).Checks.size(), 2u);
    EXPECT_TRUE(entries[0].Checks[0].Holds);
    EXPECT_FALSE(entries[0].Checks[1].Holds);
    EXPECT_EQ(ValueTexts(entries), CodedValues);

    // Flag, two format bytes, one destination byte, two source bytes and the control byte put the
    // first HCS byte at index 7.
    frame[7] ^= 0x01; // the HCS
    entries = Read(frame);
    EXPECT_FALSE(entries.at(0).Checks.at(0).Holds);
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

TEST(HdlcFrame, AFrameCutShortEndsWhereTheNextBegins)
{
    const TBytes frame = HdlcFrames(CodedNotification()).at(0);
    // The first 30 bytes of a frame are followed by a whole frame. The cut frame ends where the
    // next flag begins, and the truncation is reported at that offset, 30.
    const TBytes cut(frame.begin(), frame.begin() + 30);
    const TBytes input = Concatenated({cut, frame});
    const std::vector<TReadoutEntry> entries = Read(input);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].Length, cut.size());
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Kind, TProblemKind::Truncated);
    EXPECT_EQ(problems[0].Offset, cut.size());
    const std::vector<std::string> values = ValueTexts(entries);
    ASSERT_GE(values.size(), CodedValues.size());
    // The last four values come from the whole frame.
    EXPECT_EQ(std::vector<std::string>(values.end() - 4, values.end()), CodedValues);
}

TEST(HdlcFrame, AnApduWhoseLastSegmentNeverCameIsAProblem)
{
    // 25-byte segments give at least three frames; only the first two are fed in.
    const std::vector<TBytes> frames = HdlcFrames(CodedNotification(), 25);
    const TBytes input = Concatenated({frames[0], frames[1]});
    const std::vector<TReadoutEntry> entries = Read(input);
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Kind, TProblemKind::Truncated);
    EXPECT_EQ(problems[0].Message, "the input ends before the last frame of a segmented APDU");
    // Nothing is read from the unfinished APDU.
    EXPECT_TRUE(ValueTexts(entries).empty());
}

TEST(MbusFrame, JoinsSegmentsAndChecksEachChecksum)
{
    // 50-byte segments give two M-Bus frames; the second is numbered segment 1, since numbering
    // starts at 0.
    const std::vector<TBytes> frames = MbusFrames(CodedNotification(), 50);
    ASSERT_EQ(frames.size(), 2u);
    const TBytes input = Concatenated(frames);
    const std::vector<TReadoutEntry> entries = Read(input);
    EXPECT_EQ(Texts(entries, 0).size(), 2u);
    ASSERT_EQ(entries[0].Checks.size(), 1u);
    EXPECT_EQ(entries[0].Checks[0].Name, "checksum");
    EXPECT_TRUE(AllHold(entries));
    const std::vector<std::string> notes = Notes(entries, 0);
    EXPECT_TRUE(Contains(notes, "C 53, A FF, CI 00"));
    EXPECT_TRUE(Contains(notes, "STSAP 01, DTSAP 67"));
    EXPECT_TRUE(Contains(notes, "segment 1, the last"));
    EXPECT_TRUE(Contains(Notes(entries, 1), "joined from 2 segments"));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    ExpectPlacedInside(entries, input);
}

// Segment numbers run from 0 to 15: an APDU in 16 segments is joined whole.
TEST(MbusFrame, JoinsAnApduOfSixteenSegments)
{
    const TBytes apdu = Notification(EnergyRegisters(40));
    // Rounding the segment size up makes 16 segments cover the APDU exactly.
    const std::vector<TBytes> frames = MbusFrames(apdu, (apdu.size() + 15) / 16);
    ASSERT_EQ(frames.size(), 16u);
    ASSERT_EQ(frames.back()[6], 0x1F);
    const std::vector<TReadoutEntry> entries = Read(Concatenated(frames));
    EXPECT_TRUE(HasNoProblems(entries));
    EXPECT_TRUE(Contains(Notes(entries, 0), "segment 15, the last"));
    EXPECT_TRUE(Contains(Notes(entries, 1), "joined from 16 segments"));
    EXPECT_EQ(ValueTexts(entries).size(), 40u);
}

// One maker's first segment of 257 bytes holds 01 in its L field: its end is found all the same.
TEST(MbusFrame, FindsTheEndOfASegmentWhoseLengthFieldHoldsItsLowByte)
{
    const TBytes apdu = Notification(EnergyRegisters(30));
    // The first segment counts 257 bytes, whose low byte is 0x01. Adding the 6 bytes around that
    // count gives the frame length of 263.
    const std::vector<TBytes> frames = MbusFrames(apdu, 252);
    ASSERT_EQ(frames.at(0)[1], 0x01);
    const std::vector<TReadoutEntry> entries = Read(Concatenated(frames));
    EXPECT_EQ(entries.at(0).Length, 263u);
    EXPECT_TRUE(Contains(entries[0].Notes,
        "its L field holds only the low byte of its length, 257, as one maker sends a first segment"));
    EXPECT_TRUE(AllHold(entries));
    EXPECT_TRUE(HasNoProblems(entries));
    EXPECT_EQ(ValueTexts(entries).size(), 30u);
}

TEST(MbusFrame, ASegmentWithoutTheOnesBeforeIsAProblem)
{
    const std::vector<TBytes> frames = MbusFrames(CodedNotification(), 50);
    // A lone second segment comes first, then both in order. The lone one is refused, and the
    // ordered pair yields the values once.
    const std::vector<TReadoutEntry> entries = Read(Concatenated({frames[1], frames[0], frames[1]}));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message, "segment 1 without the segments before it: not read");
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

TEST(WrapperFrame, GivesItsPortsAndTheValues)
{
    const TBytes frame = Wrapped(CodedNotification());
    const std::vector<TReadoutEntry> entries = Read(frame);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].Notes,
        (std::vector<std::string> {"version 1, source wPort 1, destination wPort 16, length "
            + std::to_string(CodedNotification().size())}));
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(HasNoProblems(entries));
}

// A wrapper frame says nothing of its end but its length: one cut short by the end of the input.
TEST(WrapperFrame, CutShortSaysWhereItEnds)
{
    const TBytes frame = Wrapped(CodedNotification());
    // Only the first 20 bytes are given, so the frame's stated length runs past the input and the
    // problem sits at offset 20.
    const std::vector<TReadoutEntry> entries = Read(TBytes(frame.begin(), frame.begin() + 20));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Kind, TProblemKind::Truncated);
    EXPECT_EQ(problems[0].Offset, 20u);
}

TEST(BareApdu, IsReadWithAndWithoutItsLlcHeader)
{
    for (const TBytes& input :
        {CodedNotification(), Concatenated({{0xE6, 0xE7, 0x00}, CodedNotification()})}) {
        // Each input is doubled, so two APDUs must be told apart with no frame around them.
        const std::vector<TReadoutEntry> entries = Read(Concatenated({input, input}));
        EXPECT_EQ(Texts(entries, 0).size(), 2u);
        EXPECT_EQ(ValueTexts(entries).size(), 2 * CodedValues.size());
        EXPECT_TRUE(HasNoProblems(entries));
    }
}

TEST(BlockTransfer, JoinsBlocksOfOneFrameAndOfFrameAfterFrame)
{
    // Blocks of 20 bytes. The same blocks are fed once all in one HDLC frame and once with one
    // frame per block.
    const std::vector<TBytes> blocks = Blocks(CodedNotification(), 20);
    ASSERT_GE(blocks.size(), 3u);
    std::vector<TBytes> framePerBlock;
    for (const TBytes& block : blocks)
        framePerBlock.push_back(HdlcFrames(block).at(0));
    for (const TBytes& input : {HdlcFrames(Concatenated(blocks)).at(0), Concatenated(framePerBlock)}) {
        const std::vector<TReadoutEntry> entries = Read(input);
        EXPECT_TRUE(Contains(Notes(entries, 1), "joined from " + std::to_string(blocks.size()) + " blocks"));
        // Block numbers start at 1, so the last block's number equals the count.
        EXPECT_TRUE(Contains(Notes(entries, 1), "block " + std::to_string(blocks.size()) + ", the last"));
        EXPECT_EQ(ValueTexts(entries), CodedValues);
        EXPECT_TRUE(HasNoProblems(entries));
        ExpectPlacedInside(entries, input);
    }
}

TEST(BlockTransfer, ABlockMissingDropsTheBlocksBefore)
{
    const std::vector<TBytes> blocks = Blocks(CodedNotification(), 20);
    std::vector<TBytes> frames;
    // Leaves out index 1, the block numbered 2.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i != 1)
            frames.push_back(HdlcFrames(blocks[i]).at(0));
    }
    const std::vector<TReadoutEntry> entries = Read(Concatenated(frames));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Message, "block 3 where block 2 should come: the blocks before it are dropped");
    // the blocks after the gap are no transfer either
    for (const std::string& note : Notes(entries, 1))
        EXPECT_FALSE(note.starts_with("joined from ")) << note;
}

// A transfer that grows beyond 64 KiB is dropped where it does, and its blocks after that are no
// transfer of their own; the transfer after it is read.
TEST(BlockTransfer, ATransferBeyond64KiBIsDroppedWithTheBlocksAfterIt)
{
    // 3400 equal register structures make a notification of more than 70000 bytes.
    const std::vector<TBytes> values(
        3400, Structure({Code({1, 0, 1, 8, 0, 255}), DoubleLongUnsigned(1), ScalerUnit(0, Wh)}));
    const TBytes large = Notification(Array(values));
    ASSERT_GT(large.size(), 70000u);
    const std::vector<TBytes> largeBlocks = Blocks(large, 4000);
    // In 4000-byte blocks, 16 blocks hold 64000 bytes, below 65536, and the 17th brings 68000,
    // above it.
    ASSERT_EQ(largeBlocks.size(), 18u);
    std::vector<TBytes> frames;
    for (const TBytes& block : largeBlocks)
        frames.push_back(Wrapped(block));
    // A small transfer follows the large one, to show reading resumes.
    for (const TBytes& block : Blocks(CodedNotification(), 20))
        frames.push_back(Wrapped(block));
    const std::vector<TReadoutEntry> entries = Read(Concatenated(frames));
    std::vector<std::string> problems;
    for (const TProblem& problem : AllProblems(entries))
        problems.push_back(problem.Message);
    // block 17 takes it beyond 64 KiB
    EXPECT_EQ(problems,
        (std::vector<std::string> {
            "a block transfer of more than 64 KiB", "block 18 without the blocks before it: not read"}));
    // Only the small transfer's values are read.
    EXPECT_EQ(ValueTexts(entries), CodedValues);
}

// Frames of every kind in one capture, fed a byte at a time as a port delivers them, and whole;
// among them a frame cut short by the next.
TEST(DlmsCapture, GivesTheSameEntriesHoweverItArrives)
{
    const TBytes frame = HdlcFrames(CodedNotification()).at(0);
    // The input is two junk bytes, a frame missing its last 4 bytes, the whole frame, segmented
    // HDLC frames, M-Bus segments, a wrapper frame and a bare APDU.
    const TBytes input = Concatenated({{0x00, 0x55}, TBytes(frame.begin(), frame.end() - 4), frame,
        Concatenated(HdlcFrames(CodedNotification(), 30)), Concatenated(MbusFrames(CodedNotification(), 50)),
        Wrapped(CodedNotification()), CodedNotification()});
    const std::vector<TReadoutEntry> whole = Read(input);
    // The third argument splits the input into one-byte pieces, as a serial port may deliver it.
    const std::vector<TReadoutEntry> bytewise = Read(input, nullptr, 1);
    ASSERT_EQ(whole.size(), bytewise.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].Text, bytewise[i].Text);
        EXPECT_EQ(whole[i].Offset, bytewise[i].Offset);
        EXPECT_EQ(whole[i].Problems, bytewise[i].Problems);
    }
    // The frame cut short yields one problem, and the notification inside it another.
    EXPECT_EQ(AllProblems(whole).size(), 2u); // the frame cut short, its notification cut short
    EXPECT_EQ(whole[0].Text, "2 bytes of no known frame at byte 0");
}

TEST(DlmsCapture, ReadsFramesPastedAsHexadecimalLines)
{
    const TBytes input = Concatenated(HdlcFrames(CodedNotification(), 60));
    std::string pasted;
    for (std::size_t at = 0; at < input.size(); at += 16)
        pasted += HexOctets(::TBytes(input).subspan(at, std::min<std::size_t>(16, input.size() - at))) + "\n";
    const std::vector<TReadoutEntry> entries = ReadEntries(pasted);
    EXPECT_EQ(ValueTexts(entries), CodedValues);
    EXPECT_TRUE(HasNoProblems(entries));
}

// Six octets on a line are a code of an SML text dump, never the start of a frame.
TEST(DlmsCapture, LeavesTheCodeLinesOfATextDumpToTheTextReader)
{
    // Each line has six octets, so each is taken as a code rather than as frame bytes.
    const std::vector<TReadoutEntry> entries
        = ReadEntries("01 00 01 08 00 ff\n00 01 18 02 00 ff\n00 01 00 01 00 ff\n00 00 60 01 00 ff\n");
    ASSERT_EQ(WithCode(entries).size(), 4u);
    EXPECT_EQ(entries[1].Code, (TCodeGroups {0, 1, 24, 2, 0, 255}));
    EXPECT_EQ(entries[2].Code, (TCodeGroups {0, 1, 0, 1, 0, 255}));
}

// An IEC 62056-21 capture: garbage around the data block and a BCC that does not hold; the block
// is read all the same.
TEST(DlmsCapture, ReadsTheDataBlockOfARawCaptureWhateverItsBcc)
{
    // Three garbage bytes, then the data block between a 0x02 and a 0x03, the byte after them
    // taken as its BCC, and two trailing zero bytes.
    const std::string capture = std::string("\xFF\x00\x15", 3) + "\x02" + "1.8.0(001234.5*kWh)\r\n!\r\n"
        + "\x03" + "\x7F" + std::string("\x00\x00", 2);
    const std::vector<TReadoutEntry> entries = ReadEntries(capture);
    const std::vector<TReadoutEntry> coded = WithCode(entries);
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_EQ(coded[0].Values.at(0).Value, "001234.5");
    std::vector<TCheck> checks;
    for (const TReadoutEntry& entry : entries)
        checks.insert(checks.end(), entry.Checks.begin(), entry.Checks.end());
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].Name, "BCC");
    EXPECT_FALSE(checks[0].Holds);
    // A BCC that does not hold is recorded as a failed check, not as a problem.
    EXPECT_TRUE(HasNoProblems(entries));
}

// Damage of every kind: a problem at its offset inside the damaged frame, and the frame after
// it is still read.
struct DamageCase
{
    // The case name, also used as the test name suffix.
    const char* Name;
    // The damaged bytes, fed before an intact frame.
    TBytes Damaged;
    // The kind the first reported problem must have.
    TProblemKind Kind;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.Name;
}

class DamagedFrames : public testing::TestWithParam<DamageCase>
{
};

// The damaged bytes are followed by an intact frame. The first problem must have the case's kind
// and lie inside the damaged part, and the intact frame's four values must still be read.
TEST_P(DamagedFrames, AreReportedAtTheirOffsetAndTheNextFrameIsRead)
{
    const TBytes next = HdlcFrames(CodedNotification()).at(0);
    const TBytes& damaged = GetParam().Damaged;
    const std::vector<TReadoutEntry> entries = Read(Concatenated({damaged, next}));
    const std::vector<TProblem> problems = AllProblems(entries);
    ASSERT_FALSE(problems.empty()) << "no problem, and the values "
                                   << testing::PrintToString(ValueTexts(entries));
    EXPECT_EQ(problems[0].Kind, GetParam().Kind) << problems[0].Message;
    EXPECT_LE(problems[0].Offset, damaged.size()) << problems[0].Message;
    const std::vector<std::string> values = ValueTexts(entries);
    ASSERT_GE(values.size(), CodedValues.size());
    EXPECT_EQ(std::vector<std::string>(values.end() - 4, values.end()), CodedValues);
}

// Takes the first HDLC frame written for the APDU; .at(0) throws if none is written.
TBytes InHdlc(const TBytes& apdu)
{
    return HdlcFrames(apdu).at(0);
}

// Wraps a Null in depth one-element structures, so depth 30 nests 30 levels, enough to reach a
// Limit problem.
TBytes NestedBody(int depth)
{
    TBytes nested = Null();
    for (int level = 0; level < depth; ++level)
        nested = Structure({nested});
    return nested;
}

// Each case's name becomes part of the test name, so names use underscores rather than spaces.
INSTANTIATE_TEST_SUITE_P(Faults, DamagedFrames,
    testing::Values(
        DamageCase {"unknown_data_tag", InHdlc(Notification({0x02, 0x01, 0x07})), TProblemKind::Form},
        DamageCase {"count_of_thousands", InHdlc(Notification({0x01, 0x82, 0x40, 0x00, 0x11, 0x01})),
            TProblemKind::Length},
        DamageCase {"nested_without_end", InHdlc(Notification(NestedBody(30))), TProblemKind::Limit},
        DamageCase {"date_time_of_5_bytes", InHdlc({0x0F, 0, 0, 0, 1, 0x05, 1, 2, 3, 4, 5, 0x00}),
            TProblemKind::Form},
        DamageCase {"bytes_after_the_body", InHdlc(Concatenated({CodedNotification(), {0x00, 0x00}})),
            TProblemKind::Length},
        DamageCase {"ciphered_apdu_cut_short",
            InHdlc({0xDB, 0x08, 1, 2, 3, 4, 5, 6, 7, 8, 0x40, 0x30, 0, 0, 0, 1}), TProblemKind::Truncated},
        // a length whose two bytes would run into the frame's check sequence
        DamageCase {
            "long_length_past_the_apdu", InHdlc(Notification({0x09, 0x82, 0x01})), TProblemKind::Truncated},
        DamageCase {"system_title_of_4_bytes", InHdlc({0xDB, 0x04, 1, 2, 3, 4, 0x05, 0x30, 0, 0, 0, 1}),
            TProblemKind::Form},
        DamageCase {"empty_apdu", HdlcFrame({0xE6, 0xE7, 0x00}), TProblemKind::Truncated},
        DamageCase {"mbus_checksum_and_stop_byte",
            [] {
                // Built inside an immediately invoked lambda so the case can be a single
                // expression; 500-byte segments leave the notification in one frame.
                TBytes frame = MbusFrames(CodedNotification(), 500).at(0);
                // Overwrites the final byte of the frame.
                frame.back() = 0x00;
                return frame;
            }(),
            TProblemKind::Form}),
    [](const testing::TestParamInfo<DamageCase>& tested) { return std::string(tested.param.Name); });

} // namespace
