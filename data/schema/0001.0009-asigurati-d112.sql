-- The work tables of the single declaration keep the insured person's identity as the
-- declaration file writes it: the surname, the first name and the person's number in the
-- declaration, which is also the key of the person's sick-leave certificates. All three are
-- read and written as text.

alter table :schema.asiguratb add column idasig varchar(6);
alter table :schema.asiguratb add column numeasig varchar(75);
alter table :schema.asiguratb add column prenasig varchar(75);
alter table :schema.asiguratd add column idasig varchar(6);
