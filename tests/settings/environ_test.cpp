/*
 * Tests the environment settings object. It covers destination records of code, option and
 * override, their packing into a checked 32-bit word, and reading them from a device's identify
 * reply. It also covers band permissions, the column-cut bitmask and language detection.
 * ScopedLocale switches the apparent system language for one scope, and InstallEnviron swaps the
 * global environment object, whose previous value each test puts back.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "catalog/colorfont.h"
#include "platform/settings_store.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "settings/placement.h"
#include "support/test_env.h"

namespace {

using testsupport::JapaneseLocale;
using testsupport::ScopedLocale;

// --- destination record ------------------------------------------------------

TEST(DestInfo, EffectiveCodeAndPredicates)
{
    // One row of expectations: the effective code and three predicates for a given record.
    struct Case {
        stDestInfo d;
        int code;
        bool unset, zeroWithoutOption, hasOption;
    };
    // Records are written as {code, option, override}. Override forces an effective code of 0, and
    // the codes 9, 31 and -1 are reported as 16, the unset code.
    const Case cases[] = {
        {{2, 0, 0}, 2, false, false, false},
        {{0, 0, 0}, 0, false, true, false},
        {{0, 1, 0}, 0, false, false, true},
        {{5, 1, 1}, 0, false, true, true},  // override: acts as 0 whatever the option
        {{16, 0, 0}, 16, true, false, false},
        // Codes no destination has (a damaged file, an unknown radio) count as unset.
        {{9, 0, 0}, 16, true, false, false},
        {{31, 0, 1}, 16, true, false, false},
        {{-1, 0, 0}, 16, true, false, false},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the raw code of the case.
        SCOPED_TRACE(c.d.code);
        EXPECT_EQ(c.d.GetCode(), c.code);
        EXPECT_EQ(c.d.IsUnset(), c.unset);
        EXPECT_EQ(c.d.IsZeroWithoutOption(), c.zeroWithoutOption);
        EXPECT_EQ(c.d.HasOption(), c.hasOption);
    }
}

TEST(DestInfo, ResolveCodeStandsInForUnsetByTheSystemLanguage)
{
    // A known code passes through unchanged; unset (16) and unknown (12) codes both resolve to 0
    // on this system.
    EXPECT_EQ(stDestInfo::ResolveCode(3), 3);
    EXPECT_EQ(stDestInfo::ResolveCode(16), 0);
    EXPECT_EQ(stDestInfo::ResolveCode(12), 0);
    // For the rest of the scope the system looks Japanese, and unset or unknown codes resolve to
    // 8, while a known 0 stays 0.
    ScopedLocale ja(JapaneseLocale());
    EXPECT_EQ(stDestInfo::ResolveCode(16), 8);
    EXPECT_EQ(stDestInfo::ResolveCode(200), 8);
    EXPECT_EQ(stDestInfo::ResolveCode(0), 0);
}

TEST(EtcData, EncodeAndDecode)
{
    EXPECT_EQ(indEnviron::EncodeEtcData(stDestInfo{2, 0, 0}), 0x80001u);
    stDestInfo d;
    EXPECT_TRUE(indEnviron::DecodeEtcData(0x80001u, d));
    EXPECT_EQ(d, (stDestInfo{2, 0, 0}));
    EXPECT_FALSE(indEnviron::DecodeEtcData(0x80003u, d));  // a stray bit

    // Every record survives the round trip, and losing any single bit is caught.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 16})
        for (std::uint8_t opt : {0, 1})
            for (std::uint8_t ovr : {0, 1}) {
                const stDestInfo in{code, opt, ovr};
                const std::uint32_t w = indEnviron::EncodeEtcData(in);
                stDestInfo out;
                ASSERT_TRUE(indEnviron::DecodeEtcData(w, out)) << code;
                EXPECT_EQ(out, in);
                // Flipping each of the 32 bits one at a time must make decoding fail, so no single
                // damaged bit can pass as another valid record.
                for (int bit = 0; bit < 32; ++bit)
                    EXPECT_FALSE(indEnviron::DecodeEtcData(w ^ (1u << bit), out)) << code << " bit " << bit;
            }
}

TEST(EtcData, ValidWordWithUnknownCodeKeepsItToBeRefusedAndIsStoredAsUnset)
{
    stDestInfo d;
    d.code = 12;
    // The encoded word is well-formed even though 12 is not a known destination, so it decodes
    // successfully.
    const std::uint32_t w = indEnviron::EncodeEtcData(d);
    stDestInfo out;
    EXPECT_TRUE(indEnviron::DecodeEtcData(w, out));
    EXPECT_EQ(out.code, 12);  // not the same as a word that says unset
    EXPECT_TRUE(out.IsUnset());
    indEnviron env;
    // A record with an unknown code does not match the stored destination, so the comparison gives
    // 2.
    EXPECT_EQ(env.CompareDestination(out), 2);
    // When the record is stored, the unknown code becomes 16.
    env.SetDestination(out);
    EXPECT_EQ(env.destination.code, 16);
}

TEST(Environ, SetDestinationClearsTheOptionUnderOverride)
{
    indEnviron env;
    env.SetDestination({5, 1, 1});
    // Under override, SetDestination drops the option and keeps the raw code 5, while the
    // effective code is 0.
    EXPECT_EQ(env.destination, (stDestInfo{5, 0, 1}));
    EXPECT_EQ(env.destination.GetCode(), 0);
    EXPECT_TRUE(env.IsDestination0());
    EXPECT_EQ(env.CompareDestination({5, 0, 1}), 0);
    // A record that still carries its option differs from the stored one, from which the option
    // was cleared.
    EXPECT_EQ(env.CompareDestination({5, 1, 1}), 2);

    // Code 11 is unknown, so it is stored as unset, which does not count as destination 0.
    env.SetDestination({11, 1, 0});
    EXPECT_TRUE(env.destination.IsUnset());
    EXPECT_FALSE(env.IsDestination0());
}

TEST(Environ, IdentifyReplyDestination)
{
    // Byte 18 of the reply holds the destination code and byte 22 holds its flag bits.
    std::array<std::uint8_t, 45> info{};
    info[18] = 6;
    info[22] = 0x05;  // option, long wake-up
    stDestInfo d;
    indEnviron::ReadInfoDestination(d, info);
    EXPECT_EQ(d, (stDestInfo{6, 1, 0}));
    EXPECT_TRUE(indEnviron::IsInfoLongWakeUp(info));

    info[22] = 0x03;  // option and override: the option is dropped
    indEnviron::ReadInfoDestination(d, info);
    EXPECT_EQ(d, (stDestInfo{6, 0, 1}));
    EXPECT_FALSE(indEnviron::IsInfoLongWakeUp(info));

    indEnviron env;
    env.TakeDestinationFromInfo(info);
    EXPECT_EQ(env.CompareInfoWithDestination(info), 0);
    // The reply's option was dropped under override, so a record with the option set compares as
    // different.
    EXPECT_EQ(indEnviron::CompareInfoDestination(info, {6, 1, 1}), 2);

    info[18] = 0x41;  // no such destination: read as it is, stored as unset
    indEnviron::ReadInfoDestination(d, info);
    EXPECT_EQ(d.code, 0x41);
    env.TakeDestinationFromInfo(info);
    EXPECT_EQ(env.destination.code, stDestInfo::kUnset);
    // Only 22 bytes are passed, so the flag byte at index 22 is outside the span and long wake-up
    // reads as false.
    EXPECT_FALSE(indEnviron::IsInfoLongWakeUp(std::span<const std::uint8_t>(info).first(22)));
    // With only 10 bytes, byte 18 cannot be reached and the record comes back unset.
    indEnviron::ReadInfoDestination(d, std::span<const std::uint8_t>(info).first(10));  // too short
    EXPECT_TRUE(d.IsUnset());
}

TEST(Environ, DestinationPredicates)
{
    indEnviron env;
    env.SetDestination({8, 0, 0});
    EXPECT_TRUE(env.IsDestination8());
    env.SetDestination({3, 0, 0});
    EXPECT_TRUE(env.IsDestination3());
    EXPECT_FALSE(env.IsDestination8());
    env.SetDestination({6, 0, 0});
    EXPECT_TRUE(env.IsDestination6());
    env.SetDestination({16, 0, 0});
    EXPECT_FALSE(env.IsDestination8());
    ScopedLocale ja(JapaneseLocale());
    EXPECT_TRUE(env.IsDestination8());  // unset counts as 8 on a Japanese system
}

TEST(Environ, BandPermissionsOfTheDestination)
{
    indEnviron env;
    env.SetDestination({3, 0, 0});
    EXPECT_FALSE(env.IsBand1Allowed());
    EXPECT_FALSE(env.IsBand6Or7Allowed());
    // Destination 3 allows bands 1, 6 and 7 only with its option, while destination 8 allows them
    // without it.
    env.SetDestination({3, 1, 0});
    EXPECT_TRUE(env.IsBand1Allowed());
    EXPECT_TRUE(env.IsBand6Or7Allowed());
    env.SetDestination({8, 0, 0});
    EXPECT_TRUE(env.IsBand1Allowed());
    EXPECT_TRUE(env.IsBand6Or7Allowed());
}

TEST(Environ, ColCutBits)
{
    indEnviron env;
    // A new environment starts with all 32 column-cut bits set.
    EXPECT_TRUE(env.IsColCut(0));
    EXPECT_TRUE(env.IsColCut(31));
    env.ToggleColCut(9);
    EXPECT_FALSE(env.IsColCut(9));
    // 0xFFFFFFFF with bit 9 cleared (0x200) gives 0xFFFFFDFF; a second toggle sets it again.
    EXPECT_EQ(env.colcut, 0xFFFFFDFFu);
    env.ToggleColCut(9);
    EXPECT_TRUE(env.IsColCut(9));
}

// --- language ----------------------------------------------------------------

TEST(Language, OptionAndSystem)
{
    indEnviron env;
    // InstallEnviron returns the object it replaces; it is restored at the end so later tests
    // never reach this local after it is destroyed.
    indEnviron* previous = InstallEnviron(&env);
    env.languageOption = 0;
    EXPECT_EQ(IsJapaneseSystem(), 0);
    EXPECT_EQ(IsJapaneseLanguageOption(), 0);
    EXPECT_EQ(IsJapaneseEnvironment(), 0);
    EXPECT_EQ(AllowsJapaneseText(), 0);
    env.languageOption = 1;
    EXPECT_EQ(IsJapaneseLanguageOption(), 1);
    // The language option alone makes the environment Japanese, even when the system is not.
    EXPECT_EQ(IsJapaneseEnvironment(), 1);
    env.languageOption = 0;
    {
        ScopedLocale ja(JapaneseLocale());
        EXPECT_EQ(IsJapaneseSystem(), 1);
        EXPECT_EQ(IsJapaneseLanguageOption(), 0);
        EXPECT_EQ(IsJapaneseEnvironment(), 1);
        EXPECT_EQ(AllowsJapaneseText(), 1);
        // A Japanese system lets the bytes through untouched.
        EXPECT_EQ(FilterJapaneseText("a\x83\x41\xB1"), "a\x83\x41\xB1");
    }
    // Each of the four input bytes gives one output character, and only the ASCII 'a' survives as
    // itself.
    EXPECT_EQ(FilterJapaneseText("a\x83\x41\xB1"), "a==_");  // English system, English option
    InstallEnviron(previous);
}

// The catalog's default font face asks the settings for the language.
TEST(Language, DefaultFontFaceFollowsTheLanguage)
{
    const std::string japaneseFace = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
    struct Case {
        int option;
        bool system;
        bool japanese;
    };
    // The face is Japanese when either the option or the system is Japanese, and only {0, false}
    // gives the Western face.
    const Case cases[] = {{0, false, false}, {1, false, true}, {1, true, true}, {0, true, true}};
    for (const Case& c : cases) {
        // A default-constructed SystemLocale stands for the non-Japanese system in the rows that
        // need one.
        ScopedLocale locale(c.system ? JapaneseLocale() : platform::SystemLocale{});
        indEnviron env;
        env.languageOption = c.option;
        indEnviron* previous = InstallEnviron(&env);
        stFont f;
        // A spec with empty fields leaves the face to the default, which depends on the installed
        // environment.
        ApplyFontSpec(",,", f);
        EXPECT_EQ(f.face, c.japanese ? japaneseFace : std::string("MS Sans Serif"));
        InstallEnviron(previous);
    }
}

}  // namespace
