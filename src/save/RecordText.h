#pragma once
// A stored record's text looked over before the JSON reader sees it. The reader refuses a whole
// text for a single number beyond the range of a double or a single string that is not valid
// UTF-8, and it builds (and later walks) whatever depth of nesting the text holds. The scan, one
// pass without recursion, stops at a nesting deeper than any record has and replaces each such
// number or string by `null`, naming where it stood, so that only that member falls back.
#include <string>
#include <vector>

/// Records nest a few levels (buildings, their stock, one entry); this is far past every one.
constexpr int kMaxRecordDepth = 64;

struct RecordTextScan {
    struct Repair {
        std::string member;  ///< as "userItemDatas[3].count"; empty for the whole text
        std::string value;   ///< the text as it stood (printable, cut when long)
        std::string why;
    };
    bool tooDeep = false;  ///< nesting past the bound: the text is not read at all
    std::string text;      ///< the text with every repair made
    std::vector<Repair> repairs;
};

/// Scans `text` as JSON. Text that is not JSON passes through unchanged for the reader to refuse.
RecordTextScan ScanRecordText(const std::string& text, int maxDepth = kMaxRecordDepth);

/// The deepest nesting of arrays and objects in `text` (brackets inside strings do not count).
int JsonNestingDepth(const std::string& text);
