#pragma once
// SubscriptText: the subscript of one L-system character. It is either absent (the symbol was written
// without digits) or a text, possibly empty; absent and empty are different values. Short texts live
// inside the object, so copying a character never allocates for the subscripts plants use.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

class SubscriptText {
public:
    SubscriptText() { SetAbsent(); }
    SubscriptText(std::string_view text) { Assign(text); } // NOLINT: implicit from text on purpose
    static SubscriptText Absent() { return SubscriptText(); }
    static SubscriptText FromOptional(const std::optional<std::string>& text) {
        return text ? SubscriptText(*text) : SubscriptText();
    }

    SubscriptText(const SubscriptText& o) { CopyFrom(o); }
    SubscriptText(SubscriptText&& o) noexcept {
        std::memcpy(bytes_, o.bytes_, sizeof bytes_);
        o.SetAbsent();
    }
    SubscriptText& operator=(const SubscriptText& o) {
        if (this != &o) {
            Release();
            CopyFrom(o);
        }
        return *this;
    }
    SubscriptText& operator=(SubscriptText&& o) noexcept {
        if (this != &o) {
            Release();
            std::memcpy(bytes_, o.bytes_, sizeof bytes_);
            o.SetAbsent();
        }
        return *this;
    }
    ~SubscriptText() { Release(); }

    bool IsAbsent() const { return Tag() == AbsentTag; }
    // Absent or empty.
    bool IsNullOrEmpty() const { return IsAbsent() || View().empty(); }
    // The text; empty for an absent subscript.
    std::string_view View() const {
        const uint8_t tag = Tag();
        if (tag == AbsentTag)
            return {};
        if (tag == HeapTag)
            return {HeapPointer(), HeapLength()};
        return {bytes_, tag};
    }
    std::optional<std::string> ToOptional() const {
        if (IsAbsent())
            return std::nullopt;
        return std::string(View());
    }
    bool StartsWith(char c) const {
        const auto v = View();
        return !v.empty() && v.front() == c;
    }

    // Equal as texts; absent equals only absent.
    friend bool operator==(const SubscriptText& a, const SubscriptText& b) {
        if (a.IsAbsent() || b.IsAbsent())
            return a.IsAbsent() == b.IsAbsent();
        return a.View() == b.View();
    }
    friend bool operator==(const SubscriptText& a, std::string_view b) {
        return !a.IsAbsent() && a.View() == b;
    }

private:
    static constexpr size_t Size = 16;
    static constexpr size_t InlineCapacity = Size - 1;
    static constexpr uint8_t HeapTag = 0xFE;
    static constexpr uint8_t AbsentTag = 0xFF;

    uint8_t Tag() const { return static_cast<uint8_t>(bytes_[Size - 1]); }
    void SetTag(uint8_t tag) { bytes_[Size - 1] = static_cast<char>(tag); }
    void SetAbsent() { SetTag(AbsentTag); }
    char* HeapPointer() const {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    size_t HeapLength() const {
        uint32_t n;
        std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
        return n;
    }
    void Assign(std::string_view text) {
        if (text.size() < InlineCapacity) {
            std::memcpy(bytes_, text.data(), text.size());
            SetTag(static_cast<uint8_t>(text.size()));
            return;
        }
        char* p = new char[text.size()];
        std::memcpy(p, text.data(), text.size());
        const auto n = static_cast<uint32_t>(text.size());
        std::memcpy(bytes_, &p, sizeof p);
        std::memcpy(bytes_ + sizeof p, &n, sizeof n);
        SetTag(HeapTag);
    }
    void CopyFrom(const SubscriptText& o) {
        if (o.Tag() == HeapTag) {
            Assign(o.View());
        } else {
            std::memcpy(bytes_, o.bytes_, sizeof bytes_);
        }
    }
    void Release() {
        if (Tag() == HeapTag)
            delete[] HeapPointer();
        SetAbsent();
    }

    char bytes_[Size];
};
