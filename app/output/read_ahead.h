#pragma once
// The records of a long list of keys served one by one, in list order, from
// batches read ahead: a file of many forms then reads its rows with a few
// statements a batch instead of a few for every form.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace lw::air {

template <class R> class ReadAhead {
public:
    using ReadMany = std::function<std::vector<R>(std::span<const int>)>;
    using ReadOne = std::function<R(int)>;

    ReadAhead(std::vector<int> keys, ReadMany readMany, ReadOne readOne)
        : keys_(std::move(keys)), readMany_(std::move(readMany)), readOne_(std::move(readOne))
    {
    }

    // The record of the key: from the batch when it is the next key of the
    // list, read alone when asked out of turn.
    R operator()(int key)
    {
        if (next_ >= keys_.size() || keys_[next_] != key) {
            return readOne_(key);
        }
        if (next_ == end_) {
            // The last batch goes first, so that the next takes its memory.
            records_ = {};
            const std::size_t count = std::min(kBatch, keys_.size() - next_);
            records_ = readMany_(std::span<const int>(keys_).subspan(next_, count));
            start_ = next_;
            end_ = next_ + count;
        }
        const std::size_t at = next_++ - start_;
        return at < records_.size() ? std::move(records_[at]) : readOne_(key);
    }

private:
    static constexpr std::size_t kBatch = 64;

    std::vector<int> keys_;
    ReadMany readMany_;
    ReadOne readOne_;
    std::vector<R> records_; // the batch read last: keys_[start_] to keys_[end_ - 1]
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t next_ = 0; // the position of the key expected next
};

} // namespace lw::air
