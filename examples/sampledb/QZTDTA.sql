-- Library QZTDTA of the sample database: the suite's customer and order files, with fields that
-- exercise every way the data grid sets up columns and writes values, and a generated table for
-- measuring loads.

-- Customers. CRTDTE is a YYYYMMDD date, LSTUDT an MMDDYYYY date (its name ends in UDT); OPNTM is an
-- hhmm time, CLSTIM an hhmmss time; CUSZIP and SHPZP are nine-digit ZIP codes; CUSPHN a telephone
-- number of ten digits; CRDLMT an amount of money; "Order Date" a field whose name holds a blank
-- and is given with its double quotes, as the IBM i gives such names (written """Order Date""" in SQL).
CREATE TABLE CUSTMAST (
    CUSNO        DECIMAL(7, 0) NOT NULL PRIMARY KEY,
    CUSNAM       CHAR(30)      NOT NULL,
    CUSADR       VARCHAR(50),
    CUSCTY       CHAR(20),
    CUSST        CHAR(2),
    CUSZIP       DECIMAL(9, 0),
    SHPZP        DECIMAL(9, 0),
    CUSPHN       DECIMAL(10, 0),
    CRTDTE       DECIMAL(8, 0),
    LSTUDT       DECIMAL(8, 0),
    OPNTM        DECIMAL(4, 0),
    CLSTIM       DECIMAL(6, 0),
    CRDLMT       DECIMAL(11, 2),
    DSCPCT       DOUBLE,
    """Order Date""" DECIMAL(8, 0),
    NOTES        VARCHAR(200)
);

INSERT INTO CUSTMAST VALUES
    (1001, 'Harbor Supply Co.', '12 Dock Street', 'Portland', 'OR', 972041234, 972040000, 5035550142,
     20240131, 1312024, 930, 123045, 1234.50, 0.125, 20240215, 'Pays by the tenth'),
    (1002, 'Millbrook Farms', NULL, 'Salem', 'OR', 12345, 973010001, 5035550199,
     20231225, 12252023, 1745, 93000, 25000.00, 0, 0, NULL),
    (1003, 'Northwind Tools', '400 Main Ave', 'Eugene', 'OR', 974011000, NULL, 5415550100,
     0, 0, 2400, 0, -250.75, 2.5, 20240301, ''),
    (1004, 'Cascade Print & Copy', '7 "Old" Mill Rd', 'Bend', 'OR', 977011234, 977019999, NULL,
     20240229, 2292024, 0, 235959, NULL, NULL, NULL, 'Leap-day customer'),
    (1005, 'Blue Heron Café', '88 River Rd', 'Astoria', 'OR', 971030000, 971030000, 5033250123,
     19991231, 12311999, 1200, 120000, 99999999.99, 0.05, 19991231, 'Ünïcode name and notes');

-- Orders as an outline: LVL 0 is the customer's total, LVL 1 an order, LVL 2 an order line.
CREATE TABLE ORDHIST (
    ORDNO    DECIMAL(9, 0) NOT NULL,
    LINNO    SMALLINT      NOT NULL,
    LVL      SMALLINT      NOT NULL,
    CUSNO    DECIMAL(7, 0) NOT NULL,
    ITEM     VARCHAR(30),
    QTY      INTEGER,
    PRICE    DECIMAL(9, 2),
    ORDDTE   DECIMAL(8, 0),
    SHPUDT   DECIMAL(8, 0),
    STRTM    DECIMAL(4, 0),
    ENDTIM   DECIMAL(6, 0),
    SHIPPED  DATE,
    ENTERED  TIMESTAMP,
    PRIMARY KEY (ORDNO, LINNO)
);

INSERT INTO ORDHIST VALUES
    (0,      0, 0, 1001, 'Harbor Supply Co.', NULL, 1530.00, NULL, NULL, NULL, NULL, NULL, NULL),
    (500100, 0, 1, 1001, NULL, NULL, 1230.00, 20240131, 1312024, 930, 123000, '2024-02-02', '2024-01-31 09:30:00'),
    (500100, 1, 2, 1001, 'Rope, 50 ft', 10, 23.00, 20240131, 1312024, 930, 123000, '2024-02-02', '2024-01-31 09:30:00'),
    (500100, 2, 2, 1001, 'Anchor', 2, 500.00, 20240131, 1312024, 930, 123000, '2024-02-02', '2024-01-31 09:31:15'),
    (500101, 0, 1, 1001, NULL, NULL, 300.00, 20240215, 2152024, 1400, 140500, NULL, '2024-02-15 14:05:00'),
    (500101, 1, 2, 1001, 'Buoy', 3, 100.00, 20240215, 2152024, 1400, 140500, NULL, '2024-02-15 14:05:00'),
    (0,      1, 0, 1002, 'Millbrook Farms', NULL, 42.50, NULL, NULL, NULL, NULL, NULL, NULL),
    (500102, 0, 1, 1002, NULL, NULL, 42.50, 20231225, 12252023, 800, 80000, '2023-12-27', '2023-12-25 08:00:00'),
    (500102, 1, 2, 1002, 'Seed, 10 lb', 5, 8.50, 20231225, 12252023, 800, 80000, '2023-12-27', '2023-12-25 08:00:00');

-- A generated table of 10,000 rows and ten fields, for measuring loads.
CREATE TABLE PERFDATA (
    ID     INTEGER       NOT NULL PRIMARY KEY,
    CODE   CHAR(10)      NOT NULL,
    NAME   VARCHAR(40)   NOT NULL,
    AMOUNT DECIMAL(11, 2),
    QTY    DECIMAL(7, 0),
    RATE   DOUBLE,
    DTE    DECIMAL(8, 0),
    TM     DECIMAL(4, 0),
    ZIP    DECIMAL(9, 0),
    NOTE   VARCHAR(100)
);

WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 10000)
INSERT INTO PERFDATA
SELECT I, printf('C%07d', I), 'Name ' || I, (I * 37 % 100000) / 100.0, I % 1000, I / 7.0,
       20240101 + I % 28, (I % 24) * 100 + I % 60, 970000000 + I, CASE WHEN I % 10 = 0 THEN NULL ELSE 'Note ' || I END
FROM N;
