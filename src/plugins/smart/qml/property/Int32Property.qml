import QtQuick

// A whole number in the 32-bit range.
TextProperty {
    check: (text) => /^[+-]?\d+$/.test(text) && Math.abs(Number(text)) <= 2147483647
}
