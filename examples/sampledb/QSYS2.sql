-- Library QSYS2 of the sample database: the catalog. SYSCOLUMNS gives the column texts (field
-- captions), SYSPROCS the stored procedures and SYSPARMS their parameters.

CREATE TABLE SYSCOLUMNS (
    TABLE_SCHEMA VARCHAR(128) NOT NULL,
    TABLE_NAME   VARCHAR(128) NOT NULL,
    COLUMN_NAME  VARCHAR(128) NOT NULL,
    COLUMN_TEXT  VARCHAR(50),
    PRIMARY KEY (TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME)
);

CREATE TABLE SYSPROCS (
    ROUTINE_SCHEMA     VARCHAR(128) NOT NULL,
    ROUTINE_NAME       VARCHAR(128) NOT NULL,
    ROUTINE_DEFINITION VARCHAR(32000) NOT NULL,
    PRIMARY KEY (ROUTINE_SCHEMA, ROUTINE_NAME)
);

-- PARAMETER_MODE is IN, OUT or INOUT; DATA_TYPE a declared type as in a table; DEFAULT, for an
-- output parameter, the SQL expression whose value it takes when the procedure runs.
CREATE TABLE SYSPARMS (
    SPECIFIC_SCHEMA  VARCHAR(128) NOT NULL,
    SPECIFIC_NAME    VARCHAR(128) NOT NULL,
    ORDINAL_POSITION INTEGER      NOT NULL,
    PARAMETER_MODE   VARCHAR(5)   NOT NULL,
    PARAMETER_NAME   VARCHAR(128) NOT NULL,
    DATA_TYPE        VARCHAR(128) NOT NULL,
    "DEFAULT"        VARCHAR(2000),
    PRIMARY KEY (SPECIFIC_SCHEMA, SPECIFIC_NAME, ORDINAL_POSITION)
);

INSERT INTO SYSCOLUMNS VALUES
    ('QZTDTA', 'CUSTMAST', 'CUSNO', 'Customer number'),
    ('QZTDTA', 'CUSTMAST', 'CUSNAM', 'Customer name'),
    ('QZTDTA', 'CUSTMAST', 'CUSADR', 'Address'),
    ('QZTDTA', 'CUSTMAST', 'CUSCTY', 'City'),
    ('QZTDTA', 'CUSTMAST', 'CUSST', 'State'),
    ('QZTDTA', 'CUSTMAST', 'CUSZIP', 'ZIP code'),
    ('QZTDTA', 'CUSTMAST', 'SHPZP', 'Ship-to ZIP code'),
    ('QZTDTA', 'CUSTMAST', 'CUSPHN', 'Telephone'),
    ('QZTDTA', 'CUSTMAST', 'CRTDTE', 'Created'),
    ('QZTDTA', 'CUSTMAST', 'LSTUDT', 'Last updated'),
    ('QZTDTA', 'CUSTMAST', 'OPNTM', 'Opens at'),
    ('QZTDTA', 'CUSTMAST', 'CLSTIM', 'Closes at'),
    ('QZTDTA', 'CUSTMAST', 'CRDLMT', 'Credit limit'),
    ('QZTDTA', 'CUSTMAST', 'DSCPCT', 'Discount'),
    ('QZTDTA', 'CUSTMAST', '"Order Date"', 'First order'),
    ('QZTDTA', 'ORDHIST', 'ORDNO', 'Order number'),
    ('QZTDTA', 'ORDHIST', 'ITEM', 'Item'),
    ('QZTDTA', 'ORDHIST', 'QTY', 'Quantity'),
    ('QZTDTA', 'ORDHIST', 'PRICE', 'Price'),
    ('QZTDTA', 'ORDHIST', 'ORDDTE', 'Ordered'),
    ('QZTDTA', 'ORDHIST', 'SHPUDT', 'Shipped');

INSERT INTO SYSPROCS VALUES
    ('QZTDTA', 'GETCUSTOMERS',
     'SELECT CUSNO, CUSNAM, CUSCTY FROM QZTDTA.CUSTMAST WHERE CUSNO >= :MINCUS ORDER BY CUSNO');

INSERT INTO SYSPARMS VALUES
    ('QZTDTA', 'GETCUSTOMERS', 1, 'IN', 'MINCUS', 'DECIMAL(7, 0)', NULL),
    ('QZTDTA', 'GETCUSTOMERS', 2, 'OUT', 'PrmHdr', 'VARCHAR(200)', '''Number, Name, City''');
