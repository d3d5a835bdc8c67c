#include "obisdata/Search.h"

#include "obisdata/Model.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <array>
#include <numeric>

bool IsWordDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'#':
    case u'$':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u'<':
    case u'=':
        return true;
    default:
        return false;
    }
}

namespace {

template<typename Visit> void ForEachWord(QStringView text, Visit visit)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && IsWordDelimiter(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < size && !IsWordDelimiter(text[i]))
            ++i;
        if (i > start)
            visit(text.mid(start, i - start));
    }
}

// Upper-cases the ASCII letters a..z only; every other character stays as it is.
QChar AsciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

void AsciiUpperInPlace(QString& text)
{
    for (QChar& c : text)
        c = AsciiUpper(c);
}

QString AsciiUpper(QStringView text)
{
    QString upper = text.toString();
    AsciiUpperInPlace(upper);
    return upper;
}

// The characters a result line holds, upper-cased, outside its texts: the marks "&" and "*",
// the line number, the bars, the code patterns ("{A=1, B=[0-64], ..., F=[1-3,5]}") and the
// class section ("IC=", "ALTIC=", "TYPES=" with their patterns and blanks).
bool CanStandOutsideTexts(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c.unicode()) {
    case u'&':
    case u'*':
    case u'-':
    case u'|':
    case u'{':
    case u'}':
    case u'[':
    case u']':
    case u'=':
    case u',':
    case u' ':
    case u'A':
    case u'B':
    case u'C':
    case u'D':
    case u'E':
    case u'F':
    case u'I':
    case u'L':
    case u'P':
    case u'S':
    case u'T':
    case u'Y':
        return true;
    default:
        return false;
    }
}

// Whether an upper-cased phrase can occur in a result line only within its texts. The part
// before the texts ends with a "|" and the class section after them begins with one, so a
// phrase without a "|" lies wholly in one of the three parts; holding a character that the
// other two never hold, it lies among the texts.
bool LiesWithinTexts(QStringView phrase)
{
    return !phrase.contains(u'|')
        && std::any_of(phrase.begin(), phrase.end(), [](QChar c) { return !CanStandOutsideTexts(c); });
}

// Finds an upper-cased needle (not empty) in texts whose ASCII letters are upper-cased as
// they are compared. The needle is tried at every position from which the text's character
// under its last one does not rule it out (Horspool): the search then steps to the nearest
// position at which a character of the needle would lie under that character.
class TUpperCasedFinder
{
public:
    explicit TUpperCasedFinder(QString upperNeedle)
        : FNeedle(std::move(upperNeedle))
    {
        const qsizetype last = FNeedle.size() - 1;
        FSteps.fill(FNeedle.size());
        // Characters that share their low byte share a step: the smallest of theirs.
        for (qsizetype k = 0; k < last; ++k)
            FSteps[Bucket(FNeedle[k])] = last - k;
    }

    bool IsIn(QStringView text) const
    {
        const qsizetype last = FNeedle.size() - 1;
        const auto sameUpperCased = [](QChar n, QChar t) { return AsciiUpper(t) == n; };
        for (qsizetype at = 0; at + last < text.size(); at += FSteps[Bucket(AsciiUpper(text[at + last]))]) {
            if (std::equal(FNeedle.begin(), FNeedle.end(), text.begin() + at, sameUpperCased))
                return true;
        }
        return false;
    }

private:
    static std::size_t Bucket(QChar c) { return c.unicode() & 0xFF; }

    QString FNeedle;
    std::array<qsizetype, 256> FSteps;
};

// A part of an upper-cased plus entry that some single text of a definition holds, whatever
// its letter case, wherever the entry occurs among the joined texts; empty when there is no
// such part. The texts are joined by "; ", so of the pieces between the ";" of the entry each
// lies in one text once a blank that begins it is left out; the longest of them is taken.
QString PartInOneText(QStringView entry)
{
    QStringView longest;
    for (QStringView piece : entry.tokenize(u';')) {
        if (piece.startsWith(u' '))
            piece = piece.sliced(1);
        if (piece.size() > longest.size())
            longest = piece;
    }
    return longest.toString();
}

// One plus or minus entry, upper-cased: a phrase (stripped of its first and last
// character) is looked for in the whole line, a word among the words of the texts section.
struct TWordTest
{
    QString Text;
    bool IsPhrase;
};

// A definition's texts as its result line holds them, upper-cased, with the words of the
// line's texts section. One instance serves every definition of a search, so that its memory
// is reused.
class TDefinitionTexts
{
public:
    void Read(const TOBISItemData& item)
    {
        FUpperTexts.resize(0);
        item.AppendTexts(FUpperTexts);
        AsciiUpperInPlace(FUpperTexts);
        FWords.clear();
        // The second "|" of the line closes the code patterns: the texts section runs from
        // there to the first "|" of the texts, or to the end of the texts.
        const qsizetype bar = FUpperTexts.indexOf(u'|');
        const QStringView section = QStringView(FUpperTexts).first(bar < 0 ? FUpperTexts.size() : bar);
        ForEachWord(section, [this](QStringView word) { FWords.push_back(word); });
    }

    // For a phrase that can only lie within the texts.
    bool Holds(const TWordTest& test) const
    {
        if (test.IsPhrase)
            return !test.Text.isEmpty() && FUpperTexts.contains(test.Text);
        return std::find(FWords.begin(), FWords.end(), QStringView(test.Text)) != FWords.end();
    }

private:
    QString FUpperTexts;
    std::vector<QStringView> FWords;
};

// The plus and minus entries of a search. Most are decided by a definition's texts alone,
// without its result line: every word, and every phrase that can only lie within the texts.
// The other phrases are looked for in the whole line.
class TWordFilter
{
public:
    TWordFilter(const QStringList& PlusWords, const QStringList& MinusWords)
    {
        Add(PlusWords, FPlusOnTexts, FPlusOnLine);
        Add(MinusWords, FMinusOnTexts, FMinusOnLine);
        for (const TWordTest& test : FPlusOnTexts) {
            QString part = PartInOneText(test.Text);
            if (!part.isEmpty())
                FPlusPartsInOneText.emplace_back(std::move(part));
        }
    }

    bool PassesOnTexts(const TOBISItemData& item)
    {
        if (FPlusOnTexts.empty() && FMinusOnTexts.empty())
            return true;
        // Most definitions lack a plus entry: telling that from the texts as they are is
        // cheaper than joining and upper-casing them.
        for (const TUpperCasedFinder& part : FPlusPartsInOneText) {
            if (std::none_of(item.Texts.begin(), item.Texts.end(),
                    [&part](const QString& text) { return part.IsIn(text); }))
                return false;
        }
        FTexts.Read(item);
        const auto holds = [this](const TWordTest& test) { return FTexts.Holds(test); };
        return std::all_of(FPlusOnTexts.begin(), FPlusOnTexts.end(), holds)
            && std::none_of(FMinusOnTexts.begin(), FMinusOnTexts.end(), holds);
    }

    bool PassesOnLine(const QString& line) const
    {
        if (FPlusOnLine.empty() && FMinusOnLine.empty())
            return true;
        const QString upperLine = AsciiUpper(line);
        const auto holds = [&upperLine](const TWordTest& test) { return upperLine.contains(test.Text); };
        return std::all_of(FPlusOnLine.begin(), FPlusOnLine.end(), holds)
            && std::none_of(FMinusOnLine.begin(), FMinusOnLine.end(), holds);
    }

private:
    static void Add(
        const QStringList& entries, std::vector<TWordTest>& onTexts, std::vector<TWordTest>& onLine)
    {
        for (const QString& entry : entries) {
            if (entry.isEmpty())
                continue;
            if (entry.front() != u'"') {
                onTexts.push_back({AsciiUpper(entry), false});
                continue;
            }
            TWordTest phrase {
                AsciiUpper(QStringView(entry).mid(1, std::max<qsizetype>(entry.size() - 2, 0))), true};
            // An empty phrase occurs nowhere; the texts decide that as well as the line.
            if (phrase.Text.isEmpty() || LiesWithinTexts(phrase.Text))
                onTexts.push_back(std::move(phrase));
            else
                onLine.push_back(std::move(phrase));
        }
    }

    std::vector<TWordTest> FPlusOnTexts;
    std::vector<TWordTest> FMinusOnTexts;
    std::vector<TWordTest> FPlusOnLine;
    std::vector<TWordTest> FMinusOnLine;
    std::vector<TUpperCasedFinder> FPlusPartsInOneText;
    TDefinitionTexts FTexts;
};

bool PassesCodeTest(const TOBISItemData& item, const TOBISCode& code, const TOBISCodeFilter& filter)
{
    for (const TColumn column : AllColumns) {
        if (filter[column] && !item.Values.GetValue(column).HasElement(code[column]))
            return false;
    }
    return true;
}

} // namespace

QStringList SplitWords(QStringView text)
{
    QStringList words;
    ForEachWord(text, [&words](QStringView word) { words.append(word.toString()); });
    return words;
}

std::vector<TOBISData::TMatch> TOBISData::GetMatches(const QStringList& PlusWords,
    const QStringList& MinusWords, const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter) const
{
    std::vector<TMatch> result;
    int firstMedia = 0;
    int lastMedia = MediaCount - 1;
    if (OBISCodeFilter[TColumn::A]) {
        firstMedia = lastMedia = OBISCode[TColumn::A];
        if (!IsMediaNr(firstMedia))
            return result;
    }

    TWordFilter wordFilter(PlusWords, MinusWords);

    for (int media = firstMedia; media <= lastMedia; ++media) {
        const TOBISMediaData* mediaData = AllMediaData[static_cast<std::size_t>(media)].get();
        if (!mediaData)
            continue;
        for (const auto& item : mediaData->Items) {
            if (!PassesCodeTest(*item, OBISCode, OBISCodeFilter))
                continue;
            if (!wordFilter.PassesOnTexts(*item))
                continue;
            QString line = item->ToString();
            if (!wordFilter.PassesOnLine(line))
                continue;
            result.push_back({media, item.get(), std::move(line)});
        }
    }
    return result;
}

QStringList TOBISData::GetMatchingLines(const QStringList& PlusWords, const QStringList& MinusWords,
    const TOBISCode& OBISCode, const TOBISCodeFilter& OBISCodeFilter) const
{
    std::vector<TMatch> matches = GetMatches(PlusWords, MinusWords, OBISCode, OBISCodeFilter);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(matches.size()));
    for (TMatch& match : matches)
        lines.append(std::move(match.Line));
    return lines;
}

namespace {

// Sorts the words by the user's locale without regard to case and keeps one word of each
// group that the collation takes as equal: the one met first.
QStringList SortedUniqueWords(const QStringList& wordsInOrderMet)
{
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    std::vector<qsizetype> order(static_cast<std::size_t>(wordsInOrderMet.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return collator.compare(wordsInOrderMet[a], wordsInOrderMet[b]) < 0;
    });

    QStringList sorted;
    sorted.reserve(wordsInOrderMet.size());
    qsizetype groupStart = 0;
    while (groupStart < static_cast<qsizetype>(order.size())) {
        // Within a group of equal words the stable sort kept the order met.
        const QString& first = wordsInOrderMet[order[static_cast<std::size_t>(groupStart)]];
        qsizetype next = groupStart + 1;
        while (next < static_cast<qsizetype>(order.size())
            && collator.compare(first, wordsInOrderMet[order[static_cast<std::size_t>(next)]]) == 0)
            ++next;
        sorted.append(first);
        groupStart = next;
    }
    return sorted;
}

} // namespace

const QStringList& TOBISData::AllWords()
{
    if (FAllWords)
        return *FAllWords;

    // Each word once in any letter case, in the order met; the collation decides the rest.
    QStringList wordsInOrderMet;
    QSet<QString> seen;
    for (const auto& mediaData : AllMediaData) {
        if (!mediaData)
            continue;
        for (const auto& item : mediaData->Items) {
            for (const QString& text : item->Texts) {
                ForEachWord(text, [&](QStringView word) {
                    const QString folded = word.toString().toCaseFolded();
                    if (!seen.contains(folded)) {
                        seen.insert(folded);
                        wordsInOrderMet.append(word.toString());
                    }
                });
            }
        }
    }
    FAllWords = SortedUniqueWords(wordsInOrderMet);
    return *FAllWords;
}
