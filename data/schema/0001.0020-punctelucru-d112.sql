-- The work points as the single declaration reads and writes them: the fiscal code of each
-- (the company's own for the principal office), the month's income tax that the declaration
-- run stores for it, and the tax owed for day labourers, in whole lei.

alter table :schema.punctelucru add column codfiscal varchar(13);
alter table :schema.punctelucru add column impozit numeric(15,0) default 0;
alter table :schema.punctelucru add column impozitzilieri numeric(15,0) default 0;
