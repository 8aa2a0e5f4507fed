// Build-time generator of the nine built-in default memory images.
//
// Reads the description in data/images (common.txt, then destN.txt for each
// destination code N = 0..8; the format is documented in data/images/README.md)
// and writes one C++ source with the images as run tables, plus the raw images
// as .bin files for inspection.
//
// usage: gen_default_images <description folder> <output .cpp> <folder for .bin files>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kImageSize = 0x3EA40;
constexpr int kDestinationCount = 9;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------
// Value tables of the radio's record codes (program value names to image codes)

struct NamedCode {
    const char* name;
    int code;
};

const NamedCode kModes[] = {{"FM", 0}, {"FM-N", 1}, {"AM", 3}, {"AM-N", 4}, {"DV", 5}, {"-", 255}};
const NamedCode kDuplex[] = {{"OFF", 0}, {"DUP-", 1}, {"DUP+", 2}};
// Tuning steps in kHz as written in the description.
const NamedCode kSteps[] = {{"5", 0},   {"6.25", 1}, {"8.33", 2}, {"9", 3},    {"10", 4},
                            {"12.5", 5}, {"15", 6},  {"20", 7},   {"25", 8},   {"30", 9},
                            {"50", 10},  {"100", 11}, {"125", 12}, {"200", 13}, {"Auto", 14},
                            {"-", 255}};
const NamedCode kToneModes[] = {{"OFF", 0},
                                {"TONE", 1},
                                {"TSQL", 3},
                                {"TSQL-R", 6},
                                {"DTCS", 5},
                                {"DTCS-R", 7},
                                {"DTCS(T)", 8},
                                {"TONE(T)/DTCS(R)", 9},
                                {"DTCS(T)/TSQL(R)", 10},
                                {"TONE(T)/TSQL(R)", 11},
                                {"TRAIN1", 12},
                                {"TRAIN2", 13}};
const NamedCode kPolarities[] = {{"BOTH-N", 0}, {"TN-RR", 1}, {"TR-RN", 2}, {"BOTH-R", 3}};
const NamedCode kDvSquelch[] = {{"OFF", 0}, {"DSQL", 2}, {"CSQL", 4}};

// The 50 standard CTCSS tones (Hz) and the 104 standard DTCS codes, by index.
const char* const kCtcssTones[50] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};
const int kDtcsCodes[104] = {
    23,  25,  26,  31,  32,  36,  43,  47,  51,  53,  54,  65,  71,  72,  73,  74,  114, 115,
    116, 122, 125, 131, 132, 134, 143, 145, 152, 155, 156, 162, 165, 172, 174, 205, 212, 223,
    225, 226, 243, 244, 245, 246, 251, 252, 255, 261, 263, 265, 266, 271, 274, 306, 311, 315,
    325, 331, 332, 343, 346, 351, 356, 364, 365, 371, 411, 412, 413, 423, 431, 432, 445, 446,
    452, 454, 455, 462, 464, 465, 466, 503, 506, 516, 523, 526, 532, 546, 565, 606, 612, 624,
    627, 631, 632, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754};

int LookUp(const NamedCode* table, std::size_t n, const std::string& name, const char* what)
{
    for (std::size_t i = 0; i < n; ++i)
        if (name == table[i].name)
            return table[i].code;
    throw Error(std::string("unknown ") + what + " \"" + name + "\"");
}
template <std::size_t N>
int LookUp(const NamedCode (&table)[N], const std::string& name, const char* what)
{
    return LookUp(table, N, name, what);
}

int CtcssIndex(const std::string& hz)
{
    std::string t = hz;
    if (t.size() > 2 && t.substr(t.size() - 2) == "Hz")
        t.resize(t.size() - 2);
    for (int i = 0; i < 50; ++i)
        if (t == kCtcssTones[i])
            return i;
    throw Error("not a standard CTCSS tone: " + hz);
}

int DtcsIndex(const std::string& code)
{
    // DTCS codes are written as three octal digits, as the radio shows them.
    if (code.size() != 3 || code.find_first_not_of("01234567") != std::string::npos)
        throw Error("DTCS code must be three octal digits: " + code);
    const int value = std::stoi(code);
    for (int i = 0; i < 104; ++i)
        if (kDtcsCodes[i] == value)
            return i;
    throw Error("not a standard DTCS code: " + code);
}

// ---------------------------------------------------------------------------
// Numbers

std::int64_t ParseInt(const std::string& s)
{
    if (s.empty())
        throw Error("missing number");
    std::size_t pos = 0;
    std::int64_t v = 0;
    try {
        v = std::stoll(s, &pos, 0);
    } catch (const std::exception&) {
        throw Error("not a number: " + s);
    }
    if (pos != s.size())
        throw Error("not a number: " + s);
    return v;
}

// A decimal number with at most `decimals` places, scaled by 10^decimals,
// parsed exactly (no floating point).
std::int64_t ParseDecimal(const std::string& s, int decimals)
{
    std::string t = s;
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        negative = true;
        t.erase(0, 1);
    }
    const auto dot = t.find('.');
    std::string whole = t.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string::npos ||
        frac.find_first_not_of("0123456789") != std::string::npos ||
        static_cast<int>(frac.size()) > decimals)
        throw Error("not a decimal number with at most " + std::to_string(decimals) +
                    " places: " + s);
    while (static_cast<int>(frac.size()) < decimals)
        frac += '0';
    std::int64_t v = std::stoll(whole + frac);
    return negative ? -v : v;
}

std::uint32_t ParseMHz(const std::string& s)
{
    const std::int64_t hz = ParseDecimal(s, 6);
    if (hz < 0 || hz > 0xFFFFFFFFll)
        throw Error("frequency out of range: " + s);
    return static_cast<std::uint32_t>(hz);
}

// ---------------------------------------------------------------------------
// Step units of frequencies (0 = 5 kHz, 1 = 6.25 kHz, 2 = 8.33 kHz)

bool IsAirBand(std::uint32_t f)
{
    // The first two band edges (108 and 137 MHz) are the same for every destination.
    return f >= 108000000u && f <= 136999999u;
}

unsigned StepFitMask(std::uint32_t f)
{
    // The 8.33 kHz unit never fits by division; it is chosen by the air-band rule.
    return (f % 5000 == 0 ? 1u : 0u) | (f % 6250 == 0 ? 2u : 0u);
}

void ChooseFreqUnits(std::uint32_t freq, std::uint32_t offset, int& unitFreq, int& unitOffset)
{
    const bool air = IsAirBand(freq);
    unsigned maskA = StepFitMask(freq);
    const unsigned maskB = StepFitMask(offset);
    maskA &= air ? ~3u : ~4u;
    const int airOrder[3] = {2, 0, 1};
    const int normalOrder[3] = {0, 1, 2};
    const int* order = air ? airOrder : normalOrder;
    const int start = air ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        const int u = order[i];
        if ((maskA >> u & 1) && (maskB >> u & 1)) {
            unitFreq = unitOffset = u;
            return;
        }
    }
    unitFreq = unitOffset = start;
    for (int i = 0; i < 3; ++i)
        if (maskA >> order[i] & 1) {
            unitFreq = order[i];
            break;
        }
    for (int i = 0; i < 3; ++i)
        if (maskB >> order[i] & 1) {
            unitOffset = order[i];
            break;
        }
}

int ScanEdgeUnit(std::uint32_t f)
{
    const bool air = IsAirBand(f);
    const int airOrder[3] = {2, 0, 1};
    const int normalOrder[3] = {0, 1, 2};
    const int* order = air ? airOrder : normalOrder;
    const unsigned mask = StepFitMask(f);
    for (int i = 0; i < 3; ++i)
        if (mask >> order[i] & 1)
            return order[i];
    return air ? 2 : 0;
}

// ---------------------------------------------------------------------------
// Tokens

std::vector<std::string> Tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;  // the rest of the line is the field name or a comment
        std::string tok;
        bool quoted = false;
        while (i < line.size()) {
            const char d = line[i];
            if (!quoted && (d == ' ' || d == '\t' || d == '\r'))
                break;
            if (d == '"') {
                quoted = !quoted;
                tok += d;
                ++i;
                continue;
            }
            if (quoted && d == '\\' && i + 1 < line.size()) {
                tok += d;
                tok += line[i + 1];
                i += 2;
                continue;
            }
            tok += d;
            ++i;
        }
        if (quoted)
            throw Error("unterminated text");
        tokens.push_back(tok);
    }
    return tokens;
}

// Text of a quoted token ("..." with \" \\ and \xHH escapes).
std::string Unquote(const std::string& tok)
{
    if (tok.size() < 2 || tok.front() != '"' || tok.back() != '"')
        throw Error("expected a quoted text: " + tok);
    std::string out;
    for (std::size_t i = 1; i + 1 < tok.size(); ++i) {
        char c = tok[i];
        if (c == '\\') {
            ++i;
            if (tok[i] == 'x' && i + 2 < tok.size() - 1) {
                out += static_cast<char>(std::stoi(tok.substr(i + 1, 2), nullptr, 16));
                i += 2;
                continue;
            }
            c = tok[i];
        }
        out += c;
    }
    return out;
}

// key=value arguments of a record line.
std::map<std::string, std::string> ParseKeys(const std::vector<std::string>& toks, std::size_t from)
{
    std::map<std::string, std::string> keys;
    for (std::size_t i = from; i < toks.size(); ++i) {
        const auto eq = toks[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw Error("expected key=value: " + toks[i]);
        const std::string key = toks[i].substr(0, eq);
        if (keys.count(key))
            throw Error("key given twice: " + key);
        keys[key] = toks[i].substr(eq + 1);
    }
    return keys;
}

// ---------------------------------------------------------------------------
// The image being built

class ImageBuilder {
public:
    ImageBuilder() : bytes_(kImageSize, 0), owner_(kImageSize, kUnset) {}

    // Each description file is a layer: a later layer may overwrite any byte;
    // inside one layer a field may overwrite a fill but not another field.
    void BeginLayer() { ++layer_; }

    void Put(std::uint32_t addr, std::uint8_t value, bool isFill)
    {
        if (addr >= kImageSize)
            throw Error("address beyond the radio's memory: " + Hex(addr));
        const int own = owner_[addr];
        if (own == FieldOf(layer_) && !isFill)
            throw Error("byte " + Hex(addr) + " is given twice");
        if (isFill && (own == FieldOf(layer_) || own == FillOf(layer_)))
            throw Error("fill over byte " + Hex(addr) + " that this file already set");
        bytes_[addr] = value;
        owner_[addr] = isFill ? FillOf(layer_) : FieldOf(layer_);
    }
    void PutBytes(std::uint32_t addr, const std::vector<std::uint8_t>& v)
    {
        for (std::size_t i = 0; i < v.size(); ++i)
            Put(addr + static_cast<std::uint32_t>(i), v[i], false);
    }

    void CheckComplete() const
    {
        for (std::uint32_t a = 0; a < kImageSize; ++a)
            if (owner_[a] == kUnset)
                throw Error("byte " + Hex(a) + " is not described");
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    static std::string Hex(std::uint32_t a)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%05X", a);
        return buf;
    }

private:
    static constexpr int kUnset = 0;
    static int FillOf(int layer) { return 2 * layer + 1; }
    static int FieldOf(int layer) { return 2 * layer + 2; }
    std::vector<std::uint8_t> bytes_;
    std::vector<int> owner_;
    int layer_ = 0;
};

void AppendBE(std::vector<std::uint8_t>& v, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> TextField(const std::string& text, std::size_t width, std::uint8_t pad)
{
    if (text.size() > width)
        throw Error("text longer than its field: \"" + text + "\"");
    std::vector<std::uint8_t> v(text.begin(), text.end());
    v.resize(width, pad);
    return v;
}

// Eight characters of 7 bits as one 56-bit string in 7 bytes.
std::vector<std::uint8_t> PackCallSign(const std::string& call)
{
    const std::vector<std::uint8_t> c = TextField(call, 8, ' ');
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 7 | (c[i] & 0x7F);
    std::vector<std::uint8_t> v;
    AppendBE(v, bits, 7);
    return v;
}

// ---------------------------------------------------------------------------
// Channel-like records

struct ChannelFields {
    std::uint32_t freq = 0;
    std::uint32_t offset = 0;
    int duplex = 0;
    int mode = 0;
    int step = 0;
    int toneMode = 0;
    int repeaterTone = 8;  // 88.5 Hz
    int tsqlTone = 8;
    int dtcs = 0;  // 023
    int polarity = 0;
    int canceller = 228;  // 2280 Hz / 10
    int dvSql = 0;
    int dvCode = 0;
    std::string name;
    std::string ur = "CQCQCQ";
    std::string rpt1;
    std::string rpt2;
};

ChannelFields ParseChannelFields(std::map<std::string, std::string> keys, bool needsFreq)
{
    ChannelFields f;
    auto take = [&](const char* key, auto&& apply) {
        auto it = keys.find(key);
        if (it == keys.end())
            return false;
        apply(it->second);
        keys.erase(it);
        return true;
    };
    if (!take("freq", [&](const std::string& v) { f.freq = ParseMHz(v); }) && needsFreq)
        throw Error("record without freq=");
    take("offset", [&](const std::string& v) { f.offset = ParseMHz(v); });
    take("dup", [&](const std::string& v) { f.duplex = LookUp(kDuplex, v, "duplex"); });
    take("mode", [&](const std::string& v) { f.mode = LookUp(kModes, v, "mode"); });
    take("step", [&](const std::string& v) { f.step = LookUp(kSteps, v, "tuning step"); });
    take("tone", [&](const std::string& v) { f.toneMode = LookUp(kToneModes, v, "tone mode"); });
    take("rtone", [&](const std::string& v) { f.repeaterTone = CtcssIndex(v); });
    take("ctone", [&](const std::string& v) { f.tsqlTone = CtcssIndex(v); });
    take("dtcs", [&](const std::string& v) { f.dtcs = DtcsIndex(v); });
    take("pol", [&](const std::string& v) { f.polarity = LookUp(kPolarities, v, "DTCS polarity"); });
    take("cancel", [&](const std::string& v) {
        const std::int64_t hz = ParseInt(v);
        if (hz < 300 || hz > 3000 || hz % 10 != 0)
            throw Error("canceller frequency must be 300..3000 Hz in steps of 10: " + v);
        f.canceller = static_cast<int>(hz / 10);
    });
    take("dvsql", [&](const std::string& v) { f.dvSql = LookUp(kDvSquelch, v, "DV squelch"); });
    take("dvcode", [&](const std::string& v) {
        const std::int64_t c = ParseInt(v);
        if (c < 0 || c > 99)
            throw Error("DV squelch code must be 0..99: " + v);
        f.dvCode = static_cast<int>(c);
    });
    take("name", [&](const std::string& v) { f.name = Unquote(v); });
    take("ur", [&](const std::string& v) { f.ur = Unquote(v); });
    take("rpt1", [&](const std::string& v) { f.rpt1 = Unquote(v); });
    take("rpt2", [&](const std::string& v) { f.rpt2 = Unquote(v); });
    if (!keys.empty())
        throw Error("unknown key " + keys.begin()->first + "=");
    return f;
}

// Bytes 0..10 shared by channel and VFO records: frequency, offset, their step
// units (frequency unit in the high nibble of a channel record, in the low
// nibble of a VFO record), mode and tuning step.
std::vector<std::uint8_t> EncodeRecordHead(const ChannelFields& f, bool vfo)
{
    int uf = 0, uo = 0;
    ChooseFreqUnits(f.freq, f.offset, uf, uo);
    std::vector<std::uint8_t> v;
    AppendBE(v, f.freq, 4);
    AppendBE(v, f.offset, 4);
    v.push_back(static_cast<std::uint8_t>(vfo ? uo << 4 | uf : uf << 4 | uo));
    v.push_back(static_cast<std::uint8_t>(f.mode));
    v.push_back(static_cast<std::uint8_t>(f.step));
    return v;
}

// 51-byte channel record of the memory, skip and call channels.
std::vector<std::uint8_t> EncodeChannel(const ChannelFields& f)
{
    std::vector<std::uint8_t> v = EncodeRecordHead(f, false);
    v.push_back(static_cast<std::uint8_t>(f.duplex << 4));
    const auto name = TextField(f.name, 16, ' ');
    v.insert(v.end(), name.begin(), name.end());
    if (f.mode == 5) {  // DV
        v.push_back(static_cast<std::uint8_t>(f.dvSql));
        v.push_back(static_cast<std::uint8_t>(f.dvCode));
        for (const std::string* call : {&f.ur, &f.rpt1, &f.rpt2}) {
            const auto packed = PackCallSign(*call);
            v.insert(v.end(), packed.begin(), packed.end());
        }
    } else {
        v.push_back(static_cast<std::uint8_t>(f.toneMode));
        v.push_back(static_cast<std::uint8_t>(f.polarity));
        v.push_back(static_cast<std::uint8_t>(f.tsqlTone));
        v.push_back(static_cast<std::uint8_t>(f.repeaterTone));
        v.push_back(static_cast<std::uint8_t>(f.dtcs));
        AppendBE(v, static_cast<std::uint32_t>(f.canceller), 2);
        v.resize(51, 0);
    }
    return v;
}

// 17-byte VFO record: frequency, offset and both the FM and the DV fields.
std::vector<std::uint8_t> EncodeVfo(const ChannelFields& f)
{
    std::vector<std::uint8_t> v = EncodeRecordHead(f, true);
    v.push_back(static_cast<std::uint8_t>(f.dvSql << 5 | (f.canceller >> 4 & 0x1F)));
    v.push_back(static_cast<std::uint8_t>((f.canceller & 0x0F) << 4 | f.duplex << 2 | f.polarity));
    v.push_back(static_cast<std::uint8_t>(f.tsqlTone << 2 | (f.repeaterTone >> 4 & 0x03)));
    v.push_back(static_cast<std::uint8_t>((f.repeaterTone & 0x0F) << 4 | f.toneMode));
    v.push_back(static_cast<std::uint8_t>(f.dtcs));
    v.push_back(static_cast<std::uint8_t>(f.dvCode));
    return v;
}

std::vector<std::uint8_t> EncodeCallSigns(const ChannelFields& f)
{
    std::vector<std::uint8_t> v;
    for (const std::string* call : {&f.ur, &f.rpt1, &f.rpt2}) {
        const auto t = TextField(*call, 8, ' ');
        v.insert(v.end(), t.begin(), t.end());
    }
    return v;
}

// ---------------------------------------------------------------------------
// Description files

class Description {
public:
    Description(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void Apply(const std::string& file, ImageBuilder& image)
    {
        image.BeginLayer();
        ApplyFile(file, image, 0);
    }

private:
    void ApplyFile(const std::string& file, ImageBuilder& image, int depth)
    {
        if (depth > 8)
            throw Error("include nested too deeply: " + file);
        const auto path = folder_ / file;
        std::ifstream in(path);
        if (!in)
            throw Error("cannot read " + path.string());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            try {
                ApplyLine(line, image, depth);
            } catch (const Error& e) {
                throw Error(file + ":" + std::to_string(number) + ": " + e.what());
            }
        }
    }

    void ApplyLine(const std::string& line, ImageBuilder& image, int depth)
    {
        const std::vector<std::string> t = Tokenize(line);
        if (t.empty())
            return;
        if (t[0] == "include") {
            if (t.size() != 2)
                throw Error("include takes one file name");
            ApplyFile(t[1], image, depth + 1);
            return;
        }
        // <first>[..<last>] [x<count>/<stride>] <type> <arguments>
        std::uint32_t first = 0, last = 0;
        bool range = false;
        const auto dots = t[0].find("..");
        if (dots != std::string::npos) {
            first = Address(t[0].substr(0, dots));
            last = Address(t[0].substr(dots + 2));
            if (last < first)
                throw Error("range ends before it starts");
            range = true;
        } else {
            first = last = Address(t[0]);
        }
        std::size_t i = 1;
        std::uint32_t count = 1, stride = 0;
        if (i < t.size() && t[i].size() > 1 && t[i][0] == 'x' && t[i].find('/') != std::string::npos) {
            const auto slash = t[i].find('/');
            count = static_cast<std::uint32_t>(ParseInt(t[i].substr(1, slash - 1)));
            stride = static_cast<std::uint32_t>(ParseInt(t[i].substr(slash + 1)));
            if (count < 1 || stride < 1)
                throw Error("bad repetition " + t[i]);
            ++i;
        }
        if (i >= t.size())
            throw Error("missing type");
        const std::string type = t[i++];
        const std::vector<std::string> args(t.begin() + static_cast<long>(i), t.end());

        if (type == "fill") {
            if (!range || args.size() != 1 || count != 1)
                throw Error("fill needs a range <first>..<last> and one byte");
            const std::uint8_t b = Byte(args[0]);
            for (std::uint32_t a = first; a <= last; ++a)
                image.Put(a, b, true);
            return;
        }
        if (range)
            throw Error("only fill takes a range");
        const std::vector<std::uint8_t> bytes = Encode(type, args);
        for (std::uint32_t k = 0; k < count; ++k)
            image.PutBytes(first + k * stride, bytes);
    }

    static std::uint32_t Address(const std::string& s)
    {
        const std::int64_t a = ParseInt(s);
        if (a < 0 || a >= kImageSize)
            throw Error("address outside the radio's memory: " + s);
        return static_cast<std::uint32_t>(a);
    }
    static std::uint8_t Byte(const std::string& s)
    {
        const std::int64_t v = ParseInt(s);
        if (v < 0 || v > 255)
            throw Error("byte out of range: " + s);
        return static_cast<std::uint8_t>(v);
    }
    static void Need(const std::vector<std::string>& args, std::size_t n, const std::string& type)
    {
        if (args.size() != n)
            throw Error(type + " takes " + std::to_string(n) + " argument(s)");
    }

    static std::vector<std::uint8_t> Encode(const std::string& type, const std::vector<std::string>& args)
    {
        std::vector<std::uint8_t> v;
        if (type == "u8" || type == "u16" || type == "u32" || type == "s16" || type == "s32") {
            Need(args, 1, type);
            const int width = type == "u8" ? 1 : (type == "u16" || type == "s16") ? 2 : 4;
            const bool isSigned = type[0] == 's';
            const std::int64_t value = ParseInt(args[0]);
            const std::int64_t lo = isSigned ? -(std::int64_t{1} << (8 * width - 1)) : 0;
            const std::int64_t hi = isSigned ? (std::int64_t{1} << (8 * width - 1)) - 1
                                             : (std::int64_t{1} << (8 * width)) - 1;
            if (value < lo || value > hi)
                throw Error("value does not fit " + type + ": " + args[0]);
            AppendBE(v, static_cast<std::uint64_t>(value), width);
            return v;
        }
        if (type == "bytes") {
            if (args.empty())
                throw Error("bytes needs at least one byte");
            for (const auto& a : args)
                v.push_back(Byte(a));
            return v;
        }
        if (type == "text") {
            // text <width> "<text>" [pad=<byte>]
            if (args.size() != 2 && args.size() != 3)
                throw Error("text takes a width, a quoted text and an optional pad=<byte>");
            const std::int64_t width = ParseInt(args[0]);
            if (width < 1 || width > 4096)
                throw Error("bad text width");
            std::uint8_t pad = ' ';
            if (args.size() == 3) {
                if (args[2].rfind("pad=", 0) != 0)
                    throw Error("expected pad=<byte>");
                pad = Byte(args[2].substr(4));
            }
            return TextField(Unquote(args[1]), static_cast<std::size_t>(width), pad);
        }
        if (type == "freq") {
            Need(args, 1, type);
            AppendBE(v, ParseMHz(args[0]), 4);
            return v;
        }
        if (type == "frequnit") {
            // frequency and its step-unit code (the scope's fixed centre frequencies)
            Need(args, 1, type);
            const std::uint32_t f = ParseMHz(args[0]);
            int uf = 0, uo = 0;
            ChooseFreqUnits(f, 0, uf, uo);
            AppendBE(v, f, 4);
            v.push_back(static_cast<std::uint8_t>(uf));
            return v;
        }
        if (type == "pos") {
            // pos <degrees> <minutes with up to 3 decimals> <hemisphere letter>
            Need(args, 3, type);
            const std::int64_t deg = ParseInt(args[0]);
            const std::int64_t milli = ParseDecimal(args[1], 3);
            if (deg < 0 || deg > 255 || milli < 0 || milli >= 60000 || args[2].size() != 1 ||
                std::string("NSEW").find(args[2][0]) == std::string::npos)
                throw Error("bad position");
            v.push_back(static_cast<std::uint8_t>(deg));
            AppendBE(v, static_cast<std::uint64_t>(milli), 2);
            v.push_back(static_cast<std::uint8_t>(args[2][0]));
            return v;
        }
        if (type == "channel")
            return EncodeChannel(ParseChannelFields(ParseKeys(args, 0), true));
        if (type == "vfo")
            return EncodeVfo(ParseChannelFields(ParseKeys(args, 0), true));
        if (type == "callsigns") {
            auto keys = ParseKeys(args, 0);
            for (const auto& k : keys)
                if (k.first != "ur" && k.first != "rpt1" && k.first != "rpt2")
                    throw Error("callsigns takes ur=, rpt1= and rpt2=");
            return EncodeCallSigns(ParseChannelFields(keys, false));
        }
        if (type == "current") {
            // the band's current channel: VFO record, call signs, name
            const ChannelFields f = ParseChannelFields(ParseKeys(args, 0), true);
            v = EncodeVfo(f);
            const auto calls = EncodeCallSigns(f);
            v.insert(v.end(), calls.begin(), calls.end());
            const auto name = TextField(f.name, 16, ' ');
            v.insert(v.end(), name.begin(), name.end());
            return v;
        }
        if (type == "scanedge") {
            auto keys = ParseKeys(args, 0);
            auto get = [&](const char* k) {
                auto it = keys.find(k);
                if (it == keys.end())
                    throw Error(std::string("scan edge without ") + k + "=");
                std::string s = it->second;
                keys.erase(it);
                return s;
            };
            const std::uint32_t low = ParseMHz(get("low"));
            const std::uint32_t high = ParseMHz(get("high"));
            const int mode = LookUp(kModes, get("mode"), "mode");
            const int step = LookUp(kSteps, get("step"), "tuning step");
            const std::string name = Unquote(get("name"));
            if (!keys.empty())
                throw Error("unknown key " + keys.begin()->first + "=");
            AppendBE(v, low, 4);
            AppendBE(v, high, 4);
            v.push_back(static_cast<std::uint8_t>(ScanEdgeUnit(low)));
            v.push_back(static_cast<std::uint8_t>(ScanEdgeUnit(high)));
            v.push_back(static_cast<std::uint8_t>(mode));
            v.push_back(static_cast<std::uint8_t>(step));
            const auto n = TextField(name, 16, ' ');
            v.insert(v.end(), n.begin(), n.end());
            return v;
        }
        throw Error("unknown type " + type);
    }

    std::filesystem::path folder_;
};

// ---------------------------------------------------------------------------
// Output

// Runs of at least this many equal bytes are stored as fills.
constexpr std::size_t kMinFillRun = 8;

struct Run {
    std::uint32_t offset;
    std::uint32_t length;
    int fill;  // byte value, or -1 for literal bytes from the pool
    std::uint32_t pool;
};

void WriteSource(const std::string& outPath, const std::vector<std::vector<std::uint8_t>>& images)
{
    // The first image is stored as runs; the others as the bytes in which they
    // differ from it (a few dozen each).
    const std::vector<std::uint8_t>& base = images[0];
    std::vector<std::uint8_t> pool;
    std::vector<Run> runs;
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t end) {
        if (end > literalStart) {
            runs.push_back({static_cast<std::uint32_t>(literalStart),
                            static_cast<std::uint32_t>(end - literalStart), -1,
                            static_cast<std::uint32_t>(pool.size())});
            pool.insert(pool.end(), base.begin() + static_cast<long>(literalStart),
                        base.begin() + static_cast<long>(end));
        }
    };
    for (std::size_t a = 0; a < base.size();) {
        std::size_t b = a;
        while (b < base.size() && base[b] == base[a])
            ++b;
        if (b - a >= kMinFillRun) {
            flushLiteral(a);
            runs.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b - a), base[a], 0});
            literalStart = b;
        }
        a = b;
    }
    flushLiteral(base.size());

    std::ostringstream out;
    out << "// Generated by tools/images from data/images. Do not edit.\n"
           "#include \"image/default_image.h\"\n\n"
           "namespace default_image_detail {\n\n";
    out << "const std::uint8_t kLiteralPool[] = {";
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (i % 24 == 0)
            out << "\n   ";
        out << ' ' << static_cast<int>(pool[i]) << ',';
    }
    if (pool.empty())
        out << "0";
    out << "\n};\n\n";
    out << "const ImageRun kBaseRuns[] = {\n";
    for (const Run& r : runs)
        out << "    {" << r.offset << "u, " << r.length << "u, " << r.fill << ", " << r.pool << "u},\n";
    out << "};\n";
    out << "const std::size_t kBaseRunCount = sizeof kBaseRuns / sizeof kBaseRuns[0];\n\n";
    for (std::size_t n = 1; n < images.size(); ++n) {
        out << "static const ImageDiff kDiffs" << n << "[] = {\n";
        for (std::size_t a = 0; a < base.size(); ++a)
            if (images[n][a] != base[a])
                out << "    {" << a << "u, " << static_cast<int>(images[n][a]) << "},\n";
        out << "};\n\n";
    }
    out << "const ImageDiffTable kImageDiffs[" << images.size() << "] = {\n    {nullptr, 0},\n";
    for (std::size_t n = 1; n < images.size(); ++n)
        out << "    {kDiffs" << n << ", sizeof kDiffs" << n << " / sizeof kDiffs" << n << "[0]},\n";
    out << "};\n\n}  // namespace default_image_detail\n";

    // Write only when the contents changed, so that an unchanged description
    // does not recompile the library.
    const std::string text = out.str();
    {
        std::ifstream old(outPath, std::ios::binary);
        if (old) {
            std::ostringstream s;
            s << old.rdbuf();
            if (s.str() == text)
                return;
        }
    }
    std::ofstream f(outPath, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f)
        throw Error("cannot write " + outPath);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <description folder> <output .cpp> <folder for .bin files>\n",
                     argv[0]);
        return 2;
    }
    try {
        Description description{std::filesystem::path(argv[1])};
        std::vector<std::vector<std::uint8_t>> images;
        for (int dest = 0; dest < kDestinationCount; ++dest) {
            ImageBuilder image;
            description.Apply("common.txt", image);
            description.Apply("dest" + std::to_string(dest) + ".txt", image);
            try {
                image.CheckComplete();
            } catch (const Error& e) {
                throw Error("destination " + std::to_string(dest) + ": " + e.what());
            }
            images.push_back(image.Bytes());
        }
        std::filesystem::create_directories(argv[3]);
        for (int dest = 0; dest < kDestinationCount; ++dest) {
            const auto path = std::filesystem::path(argv[3]) / ("default_image_" + std::to_string(dest) + ".bin");
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(images[dest].data()),
                    static_cast<std::streamsize>(images[dest].size()));
            if (!f)
                throw Error("cannot write " + path.string());
        }
        WriteSource(argv[2], images);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "default images: %s\n", e.what());
        return 1;
    }
    return 0;
}
