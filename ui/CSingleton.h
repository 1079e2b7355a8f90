#pragma once

// One instance of T for the process, made on first use.
template <typename T>
class CSingleton {
public:
    static T* getInstance() {
        if (!m_this) {
            m_this = new T();
        }
        return m_this;
    }
    static bool hasInstance() { return m_this != nullptr; }
    // For tests and shutdown: the next getInstance() starts afresh.
    static void destroyInstance() {
        delete m_this;
        m_this = nullptr;
    }

    static inline T* m_this = nullptr;
};
