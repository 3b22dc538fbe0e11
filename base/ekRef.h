// One reference of the object protocol (AddRef / Release), given back when
// the holder goes. A holder adopts the reference a call handed out (what
// CreateObject, QueryInterface, ekGetPublished and ekQuery return) or
// shares an object by taking a reference of its own; copies take one more,
// moves pass the one held on.
#pragma once
#include <cstddef>
#include <utility>

template <class T>
class ekRef {
public:
    ekRef() = default;
    ekRef(std::nullptr_t) {}
    // Takes over a reference the caller holds (null holds nothing).
    explicit ekRef(T* adopted) : m_p(adopted) {}
    // Takes a reference of its own on object.
    static ekRef Share(T* object) {
        if (object)
            object->AddRef();
        return ekRef(object);
    }

    ~ekRef() { reset(); }
    ekRef(const ekRef& other) : m_p(other.m_p) {
        if (m_p)
            m_p->AddRef();
    }
    ekRef(ekRef&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ekRef& operator=(ekRef other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }

    // Gives the reference back; the holder is empty before Release runs, so
    // whatever Release sets off sees it empty.
    void reset() {
        if (T* held = m_p) {
            m_p = nullptr;
            held->Release();
        }
    }
    // Gives the reference back and adopts another.
    void reset(T* adopted) { *this = ekRef(adopted); }
    // Hands the reference to the caller; the holder is empty afterwards.
    T* release() {
        T* held = m_p;
        m_p = nullptr;
        return held;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
